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

    // The date and currency chips follow the type chip on its line while the line
    // has room for them (always on a desktop-sized window); a chip without room
    // there takes a second line below, and the one after it with it. Either line
    // ends at the bar's end.
    readonly property bool dateOnFirstLine: Design.isDesktop
        || fixedPart.implicitWidth + spacing + dateChip.implicitWidth <= root.width
    readonly property bool currencyOnFirstLine: root.dateOnFirstLine && (Design.isDesktop
        || fixedPart.implicitWidth + dateChip.implicitWidth + currencyChip.implicitWidth + 2 * spacing <= root.width)

    RowLayout {
        objectName: "filtersFirstLine"
        Layout.alignment: Qt.AlignRight
        spacing: 12

        Row {
            id: fixedPart
            spacing: 12
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/assets/images/filters.png"
                sourceSize.width: 48
                sourceSize.height: 48
                width: 24
                height: 24
            }
            DefaultText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Filters:")
                style: AppStyles.paragraph03SemiBold
                wrapMode: Text.NoWrap
            }
            FilterChip {
                id: typeChip
                objectName: "typeChip"
                anchors.verticalCenter: parent.verticalCenter
                lead: root.viewModel.typeChipLead
                value: root.viewModel.typeChipValue
                active: root.viewModel.typeApplied
                onClicked: root.viewModel.openFilterDialog(TransactionViewModel.Type)
                onCancelRequested: root.viewModel.clearTypeFilter()
            }
        }

        Item {
            id: dateOnFirst
            visible: root.dateOnFirstLine
            implicitWidth: dateChip.implicitWidth
            implicitHeight: dateChip.implicitHeight
        }
        Item {
            id: currencyOnFirst
            visible: root.currencyOnFirstLine
            implicitWidth: currencyChip.implicitWidth
            implicitHeight: currencyChip.implicitHeight
        }
    }

    // Mirrored with the bar in Arabic and Urdu (a right-to-left direction of its
    // own on top of that would turn it back).
    Row {
        objectName: "otherFilterChips"
        Layout.alignment: Qt.AlignRight
        visible: !root.currencyOnFirstLine
        spacing: 12

        Item {
            id: dateOnSecond
            visible: !root.dateOnFirstLine
            width: dateChip.implicitWidth
            height: dateChip.implicitHeight
        }
        Item {
            id: currencyOnSecond
            width: currencyChip.implicitWidth
            height: currencyChip.implicitHeight
        }
    }

    // Each chip stands in the place of its line.
    FilterChip {
        id: dateChip
        objectName: "dateChip"
        parent: root.dateOnFirstLine ? dateOnFirst : dateOnSecond
        lead: root.viewModel.dateChipLead
        value: root.viewModel.dateChipValue
        active: root.viewModel.dateChipActive
        onClicked: root.viewModel.openFilterDialog(TransactionViewModel.DateRange)
        onCancelRequested: root.viewModel.clearDateFilters()
    }
    FilterChip {
        id: currencyChip
        objectName: "currencyChip"
        parent: root.currencyOnFirstLine ? currencyOnFirst : currencyOnSecond
        lead: root.viewModel.currencyChipLead
        active: root.viewModel.currenciesApplied
        items: root.viewModel.currencyChipItems
        spokenValue: root.viewModel.currencyChipSpoken
        onClicked: root.viewModel.openFilterDialog(TransactionViewModel.Currency)
        onCancelRequested: root.viewModel.clearCurrencyFilter()
    }
}
