import QtQuick
import Korvalent

// The legal dialog: the terms of service and the privacy policy, searched by
// their English titles; a row opens its page in the browser.
SettingsDialogCard {
    id: root

    property int dialogHandle: -1
    readonly property SettingsViewModel viewModel: state.viewModel

    objectName: "legalDialog"
    title: qsTr("Legal")
    searchObjectName: "legalSearchField"
    onSearchEdited: text => root.viewModel.searchLegalRows(text)
    onCancelled: AppRouter.closeDialog(root.dialogHandle)

    SettingsState {
        id: state
    }

    Repeater {
        model: root.viewModel.legalRows
        delegate: DialogListRow {
            id: row

            required property int index
            required property string title

            objectName: "legalRow" + index
            width: parent ? parent.width : 0
            firstRow: index === 0
            rowHeight: label.implicitHeight + 32
            Accessible.role: Accessible.Link
            Accessible.name: label.shownText
            onClicked: root.viewModel.openLegalPage(index)

            DefaultText {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                text: qsTr(row.title)
                style: AppStyles.paragraph02
            }
        }
    }
}
