import QtQuick
import Korvalent

// Who the chosen beneficiary is, the history shared with it, and "Send",
// "Edit Contact" and "Delete Contact".
Item {
    id: root

    readonly property var viewModel: state.viewModel
    property int dialogHandle: 0

    objectName: "contactsDetailsDialog"
    // A dialog to a screen reader, named by the beneficiary it shows.
    Accessible.role: Accessible.Dialog
    Accessible.name: detailsName.Accessible.name
    width: Math.min(450, Design.windowWidth - 32)
    // As tall as the window leaves room for, up to the desktop's height: below the
    // desktop size a fixed 550 left the mutual history a row and a half.
    height: Math.min(650, Design.windowHeight - 32)
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true

    ContactsState {
        id: state
    }

    // Once the dialog is on screen.
    Timer {
        interval: 0
        running: true
        onTriggered: root.viewModel.getMutualTransaction()
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "white"
        border.width: 1
        border.color: MyColors.neutralGrey300
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: 16

        IconButton {
            id: closeButton
            objectName: "detailsCloseButton"
            anchors.right: parent.right
            anchors.top: parent.top
            iconSource: "qrc:/assets/images/close-icon.png"
            Accessible.name: qsTr("Close")
            onClicked: root.viewModel.closeDetails()
        }

        Column {
            id: top
            anchors.top: closeButton.bottom
            anchors.topMargin: 16 - 8
            width: parent.width

            Row {
                width: parent.width
                spacing: 8

                Item {
                    width: 60
                    height: 60

                    ContactAvatar {
                        anchors.fill: parent
                        radius: 30
                        initials: root.viewModel.selectedInitials
                    }

                    CurrencyBadge {
                        x: parent.width - width
                        y: parent.height - height
                        size: 20
                        source: root.viewModel.selectedCurrencyImage
                    }
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 68

                    Row {
                        width: parent.width
                        spacing: 9

                        DefaultText {
                            id: detailsName
                            objectName: "detailsName"
                            width: Math.min(implicitWidth, parent.width - 23)
                            text: root.viewModel.selectedName
                            style: AppStyles.paragraph02SemiBold.copyWith("black")
                            capitalizeFirst: false
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                        }

                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.viewModel.selectedIsInternal
                            source: "qrc:/assets/images/logo-icon.png"
                            width: 14
                            height: 19
                            sourceSize.width: 28
                            sourceSize.height: 38
                            fillMode: Image.PreserveAspectFit
                        }
                    }

                    // An address broken evenly, its box as wide as its widest line, at
                    // the start of the line under the name (the right in Arabic and Urdu).
                    DefaultText {
                        objectName: "detailsLine"
                        anchors.left: parent.left
                        width: TextHelper.evenWrapWidth(shownText, shownFont, parent.width)
                        text: root.viewModel.selectedDetailLine
                        style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
                        capitalizeFirst: false
                        verbatim: true
                        wrapMode: Text.WrapAnywhere
                        textDirection: Qt.LeftToRight
                    }
                }
            }

            Gap { size: 24 }

            PrimaryButton {
                objectName: "detailsSendButton"
                width: parent.width
                size: ButtonSize.Medium
                buttonWidth: parent.width
                buttonHeight: 50
                focus: true
                text: qsTr("Send")
                onClicked: root.viewModel.sendFromDetails()
                Component.onCompleted: forceActiveFocus()
            }

            Gap { size: 24 }

            DefaultText {
                width: parent.width
                text: qsTr("Mutual History")
                style: AppStyles.paragraph01SemiBold.copyWith(MyColors.neutralGrey900)
            }
        }

        BeneficiaryMutualTransactionList {
            anchors.top: top.bottom
            anchors.bottom: bottomButtons.top
            width: parent.width
            viewModel: root.viewModel
        }

        Column {
            id: bottomButtons
            anchors.bottom: parent.bottom
            width: parent.width

            SecondaryButton {
                objectName: "editContactButton"
                width: parent.width
                size: ButtonSize.Medium
                buttonWidth: parent.width
                buttonHeight: 50
                text: qsTr("Edit Contact")
                onClicked: root.viewModel.editFromDetails()
            }

            Gap { size: 16 }

            PrimaryButton {
                objectName: "deleteContactButton"
                width: parent.width
                size: ButtonSize.Medium
                buttonWidth: parent.width
                buttonHeight: 50
                fillColor: MyColors.errorRed500
                text: qsTr("Delete Contact")
                onClicked: root.viewModel.deleteTapped()
            }
        }
    }
}
