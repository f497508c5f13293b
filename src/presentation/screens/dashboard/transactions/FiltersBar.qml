import QtQuick
import QtQuick.Layouts
import Korvalent

// The filter bar above the history table: the type, date and currency chips.
// Coming into view, it starts the pending values from the applied ones.
ColumnLayout {
    id: root

    property TransactionViewModel viewModel

    spacing: 12
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true
    Component.onCompleted: if (root.viewModel) root.viewModel.startEditing()

    RowLayout {
        Layout.alignment: Qt.AlignRight
        spacing: 12
        Image {
            source: "qrc:/assets/images/filters.png"
            sourceSize.width: 48
            sourceSize.height: 48
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
        }
        DefaultText {
            text: qsTr("Filters:")
            style: AppStyles.paragraph03SemiBold
            wrapMode: Text.NoWrap
        }
        FilterChip {
            id: typeChip
            objectName: "typeChip"
            lead: root.viewModel.typeChipLead
            valueText: root.viewModel.typeChipValue
            active: root.viewModel.typeApplied
            onClicked: root.viewModel.openFilterDialog(TransactionViewModel.Type)
            onCancelRequested: root.viewModel.clearTypeFilter()
        }
        Loader {
            active: Design.isDesktop
            visible: active
            sourceComponent: otherChips
        }
    }

    Loader {
        Layout.alignment: Qt.AlignRight
        active: !Design.isDesktop
        visible: active
        sourceComponent: otherChips
    }

    Component {
        id: otherChips
        // Mirrored with the bar in Arabic and Urdu (a right-to-left direction of
        // its own on top of that would turn it back).
        Row {
            objectName: "otherFilterChips"
            spacing: 12
            FilterChip {
                objectName: "dateChip"
                lead: root.viewModel.dateChipLead
                valueText: root.viewModel.dateChipValue
                active: root.viewModel.dateChipActive
                onClicked: root.viewModel.openFilterDialog(TransactionViewModel.DateRange)
                onCancelRequested: root.viewModel.clearDateFilters()
            }
            FilterChip {
                objectName: "currencyChip"
                lead: root.viewModel.currencyChipLead
                active: root.viewModel.currenciesApplied
                items: root.viewModel.currencyChipItems
                spokenValue: root.viewModel.currencyChipSpoken
                onClicked: root.viewModel.openFilterDialog(TransactionViewModel.Currency)
                onCancelRequested: root.viewModel.clearCurrencyFilter()
            }
        }
    }
}
