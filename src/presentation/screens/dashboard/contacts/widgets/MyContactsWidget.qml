import QtQuick
import Korvalent

// The app-user section and, under it, the wallet-address section. In the mode
// "send" (the Send dialog's contact picker) a tap hands the beneficiary to the
// send flow instead of opening its details.
Column {
    id: root

    required property var viewModel
    property string mode: "beneficiaries"
    property int pickerHandle: 0

    objectName: "myContactsWidget"
    spacing: 0

    SectionHeader {
        objectName: "contactsSectionHeader"
        width: root.width
        visible: root.viewModel.korContacts.count > 0
        title: qsTr("Contacts")
        showLogo: true
    }

    Repeater {
        model: root.viewModel.korContacts

        delegate: Column {
            id: entry

            required property int index
            required property string name
            required property string initials
            required property string image
            required property bool isInternal
            required property string userLine

            width: root.width

            BeneficiaryRow {
                objectName: "korContactRow" + entry.index
                width: parent.width
                highlighted: root.viewModel.hoveredContactIndex === entry.index
                last: entry.index === root.viewModel.korContacts.count - 1
                Accessible.name: entry.name
                onEntered: root.viewModel.hoverContact(entry.index)
                onExited: root.viewModel.unhoverContact(entry.index)
                onActivated: root.mode === "send" ? root.viewModel.pickContact(entry.index, root.pickerHandle)
                                                  : root.viewModel.selectContact(entry.index)

                contentItem: KorValentBeneficiaryCard {
                    width: parent.width
                    height: parent.height
                    name: entry.name
                    initials: entry.initials
                    image: entry.image
                    isInternal: entry.isInternal
                    secondLine: entry.userLine
                }
            }

            Rectangle {
                width: parent.width
                height: Math.max(1, 1 * Design.sy)
                visible: entry.index < root.viewModel.korContacts.count - 1
                color: MyColors.neutralGrey200
            }
        }
    }

    Item {
        width: 1
        height: 16
    }

    OtherBeneficiariesList {
        width: root.width
        viewModel: root.viewModel
        mode: root.mode
        pickerHandle: root.pickerHandle
    }
}
