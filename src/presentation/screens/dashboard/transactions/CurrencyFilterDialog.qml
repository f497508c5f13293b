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
                onClicked: history.viewModel.transactionSelectedCurrenciesFilter(modelData.index)
            }
        }
    }
}
