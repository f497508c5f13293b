import QtQuick
import Korvalent

// The wallet-address section: each beneficiary with its wallet type's icon and
// its user name or shortened address.
Column {
    id: root

    required property var viewModel
    property string mode: "beneficiaries"
    property int pickerHandle: 0

    objectName: "otherBeneficiariesList"
    spacing: 0

    SectionHeader {
        objectName: "walletAddressesSectionHeader"
        width: root.width
        visible: root.viewModel.otherContacts.count > 0
        title: qsTr("External wallet addresses")
    }

    Repeater {
        model: root.viewModel.otherContacts

        delegate: BeneficiaryRow {
            id: entry

            required property int index
            required property string name
            required property string initials
            required property string image
            required property string addressLine
            required property string currencyImage

            objectName: "otherContactRow" + index
            width: root.width
            highlighted: root.viewModel.hoveredOtherContactIndex === index
            last: index === root.viewModel.otherContacts.count - 1
            Accessible.name: name
            onEntered: root.viewModel.hoverOtherContact(index)
            onExited: root.viewModel.unhoverOtherContact(index)
            onActivated: root.mode === "send" ? root.viewModel.pickOtherContact(index, root.pickerHandle)
                                              : root.viewModel.selectOtherContact(index)

            contentItem: Row {
                width: parent.width
                height: parent.height
                spacing: 12

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: avatar.width
                    height: avatar.height

                    ContactAvatar {
                        id: avatar
                        initials: entry.initials
                        image: entry.image
                    }

                    CurrencyBadge {
                        x: parent.width - width + 2
                        y: parent.height - height + 2
                        size: 18
                        source: entry.currencyImage
                    }
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - avatar.width - parent.spacing
                    spacing: 3

                    DefaultText {
                        objectName: "beneficiaryName"
                        width: parent.width
                        text: entry.name
                        style: AppStyles.paragraph02SemiBold
                        capitalizeFirst: false
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }

                    DefaultText {
                        objectName: "beneficiarySecondLine"
                        width: parent.width
                        text: entry.addressLine
                        style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
                        capitalizeFirst: false
                        verbatim: true
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
