import QtQuick
import QtQuick.Layouts
import Korvalent

// The type filter: Sent or Received; applied when the dialog is closed.
FilterDialogCard {
    id: root

    objectName: "transactionTypeDialog"
    title: qsTr("Transaction type")
    onClosing: history.viewModel.closeTypeDialog()

    TransactionState {
        id: history
    }

    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 16
        rowSpacing: 16
        Repeater {
            model: history.viewModel.transactionTypeTexts
            OptionBox {
                required property int index
                required property string modelData
                objectName: "typeOption" + index
                Layout.fillWidth: true
                // Equal shares of the width, whatever the length of the two words.
                Layout.preferredWidth: 1
                text: modelData
                focus: index === 0
                chosen: history.viewModel.pendingTypeIndex === index
                onClicked: history.viewModel.transactionTypeFilter(index)
            }
        }
    }
}
