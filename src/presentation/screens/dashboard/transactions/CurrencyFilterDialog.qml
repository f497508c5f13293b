import QtQuick
import QtQuick.Layouts
import Korvalent

// The currency filter: any of the session's currencies; applied when closed.
FilterDialogCard {
    id: root

    objectName: "currencyFilterDialog"
    title: qsTr("Cryptocurrencies")
    onClosing: history.viewModel.closeCurrencyDialog()

    TransactionState {
        id: history
    }

    Flow {
        Layout.fillWidth: true
        spacing: 12
        LayoutMirroring.enabled: ControlRules.rightToLeft
        Repeater {
            id: options
            model: history.viewModel.currencyOptions
            OptionBox {
                required property var modelData
                required property int index
                objectName: "currencyOption" + index
                maximumWidth: parent.width
                text: modelData.label
                iconSource: modelData.icon
                badgeSource: modelData.badge
                code: modelData.code
                chosen: modelData.selected
                focus: index === 0
                onClicked: {
                    // The choice makes every option anew, this one included, whose
                    // names are gone once it is: the focus stays on the option
                    // pressed, shown as the keyboard's when a key pressed it.
                    const at = index
                    const keyboard = visualFocus
                    const repeater = options
                    history.viewModel.transactionSelectedCurrenciesFilter(modelData.index)
                    const again = repeater.itemAt(at)
                    if (again && !again.activeFocus)
                        again.forceActiveFocus(keyboard ? Qt.TabFocusReason : Qt.MouseFocusReason)
                }
            }
        }
    }
}
