import QtQuick
import Korvalent

// The preferred-currency dialog: one currency, always the chosen one.
SettingsDialogCard {
    id: root

    property int dialogHandle: -1
    readonly property SettingsViewModel viewModel: state.viewModel

    objectName: "preferredCurrencyDialog"
    title: qsTr("Preferred Currency")
    searchObjectName: "currencySearchField"
    onSearchEdited: text => root.viewModel.searchPreferredCurrencies(text)
    onCancelled: AppRouter.closeDialog(root.dialogHandle)

    SettingsState {
        id: state
    }

    Component.onCompleted: root.viewModel.resetPreferredCurrencies()

    Repeater {
        model: root.viewModel.preferredCurrencies
        delegate: DialogListRow {
            id: row

            required property int index
            required property string name
            required property bool selected

            objectName: "currencyRow" + index
            width: parent ? parent.width : 0
            firstRow: index === 0
            marked: selected
            Accessible.name: name
            onClicked: root.viewModel.choosePreferredCurrency(index)

            DefaultText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                text: row.name
                style: row.selected ? AppStyles.paragraph02SemiBold.copyWith(MyColors.alternativeViolet600)
                                    : AppStyles.paragraph02SemiBold
                maximumLineCount: 2
            }
        }
    }
}
