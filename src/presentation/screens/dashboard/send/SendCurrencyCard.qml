import QtQuick
import Korvalent

// The currency being sent: icon (with the network badge for a token), balance
// and its dollar worth. A tap opens the currency's details in place of the dialog.
Rectangle {
    id: root

    property SendViewModel viewModel

    objectName: "sendCurrencyCard"
    height: 82
    radius: 12
    color: "white"
    border.width: 1
    border.color: MyColors.neutralGrey200
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Total Balance") + " " + root.viewModel.balanceText
    Accessible.onPressAction: root.viewModel.openCurrencyDetails()
    Keys.onSpacePressed: root.viewModel.openCurrencyDetails()

    // Through the shared loader: a missing icon shows the placeholder, as on home.
    CurrencyIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 50
        badgeSize: 20
        source: root.viewModel.iconUrl
        badgeSource: root.viewModel.isToken ? root.viewModel.networkBadgeUrl : ""
    }

    Column {
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: arrow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        DefaultText {
            text: qsTr("Total Balance")
            style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey700)
        }

        Row {
            spacing: 6

            DefaultText {
                objectName: "sendBalance"
                text: root.viewModel.balanceText
                style: AppStyles.paragraph01SemiBold.copyWith(MyColors.neutralGrey900)
                capitalizeFirst: false
                wrapMode: Text.NoWrap
            }

            DefaultText {
                anchors.bottom: parent.bottom
                text: root.viewModel.balanceUsdText
                style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey500)
                capitalizeFirst: false
                wrapMode: Text.NoWrap
            }
        }
    }

    DefaultText {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: ControlRules.rightToLeft ? "‹" : "›"
        style: AppStyles.heading05Bold.copyWith(MyColors.neutralGrey500)
        capitalizeFirst: false
    }

    FocusRing {
        target: root
        cornerRadius: root.radius
        control: root
    }

    TapHandler {
        onTapped: root.viewModel.openCurrencyDetails()
    }
}
