import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The currency of a money flow: the session's currencies, narrowed by a search.
Item {
    id: root

    property int dialogHandle: 0
    property string transactionType: "send"

    objectName: "currencyChoiceDialog"
    width: WalletLayout.currencyChoiceWidth
    height: Math.min(card.implicitHeight, Design.windowHeight - 48)
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    CurrencySelectViewModel {
        id: viewModel
        transactionType: root.transactionType
        dialogHandle: root.dialogHandle
    }

    BoxShadow {
        anchors.centerIn: card
        anchors.verticalCenterOffset: 8
        width: implicitWidth
        height: implicitHeight
        boxWidth: card.width
        boxHeight: card.height
        cornerRadius: card.radius
        blurRadius: 16
        color: Qt.rgba(0, 0, 0, 0.1)
    }

    Rectangle {
        id: card
        anchors.fill: parent
        implicitHeight: column.implicitHeight + 48
        radius: 12
        color: MyColors.white

        Column {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            DefaultText {
                id: title
                width: parent.width
                text: qsTr("Select Currency")
                style: AppStyles.heading05Bold
                Accessible.role: Accessible.Heading
            }

            PrimaryInputField {
                id: searchField
                objectName: "currencySearch"
                width: parent.width
                hintText: qsTr("Search currency")
                focus: true
                prefixIcon: Component {
                    Image {
                        width: 20
                        height: 20
                        sourceSize: Qt.size(40, 40)
                        source: "qrc:/assets/images/search_icon.svg"
                    }
                }
                onTextChanged: viewModel.search(text)
                // Return goes on to the first result, as the keyboard's focus.
                onSubmitted: {
                    if (list.count === 0)
                        return
                    list.currentIndex = 0
                    list.positionViewAtBeginning()
                    const first = list.itemAtIndex(0)
                    if (first)
                        first.forceActiveFocus(Qt.TabFocusReason)
                }
            }

            ListView {
                id: list
                objectName: "currencyChoiceList"
                width: parent.width
                // As tall as its rows, up to the room the card leaves.
                height: Math.max(0, Math.min(contentHeight,
                                 Design.windowHeight - 48 - 48 - title.height - searchField.height - cancel.height - 48))
                clip: true
                model: viewModel.currencies
                boundsBehavior: Flickable.StopAtBounds
                delegate: CurrencyChoiceRow {
                    width: ListView.view.width
                    last: index === ListView.view.count - 1
                    onChosen: viewModel.choose(index)
                }
            }

            SecondaryButton {
                id: cancel
                objectName: "currencyChoiceCancel"
                width: parent.width
                buttonWidth: parent.width
                text: qsTr("Cancel")
                onClicked: viewModel.cancel()
            }
        }
    }
}
