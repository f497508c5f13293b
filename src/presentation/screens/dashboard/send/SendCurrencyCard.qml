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
        objectName: "sendCurrencyCardIcon"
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

        // Both lines start beside the icon: DefaultText and the row follow the mirroring.
        DefaultText {
            objectName: "sendBalanceLabel"
            width: parent.width
            text: qsTr("Total Balance")
            style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey700)
        }

        Row {
            anchors.left: parent.left
            spacing: 6

            DefaultText {
                id: balance
                objectName: "sendBalance"
                text: root.viewModel.balanceText
                style: AppStyles.paragraph01SemiBold.copyWith(MyColors.neutralGrey900)
                capitalizeFirst: false
                wrapMode: Text.NoWrap
            }

            DefaultText {
                anchors.baseline: balance.baseline
                text: root.viewModel.balanceUsdText
                style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey500)
                capitalizeFirst: false
                wrapMode: Text.NoWrap
            }
        }
    }

    DefaultText {
        id: arrow
        objectName: "sendCurrencyCardArrow"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: ControlRules.rightToLeft ? "‹" : "›"
        style: AppStyles.heading05Bold.copyWith(MyColors.neutralGrey500)
        capitalizeFirst: false
        // Drawn as chosen: a right-to-left paragraph would mirror the angle back.
        textDirection: Qt.LeftToRight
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
