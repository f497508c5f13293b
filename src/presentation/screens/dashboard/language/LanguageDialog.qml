import QtQuick
import Korvalent

// The language dialog: the seven languages, searched by their English names.
// Choosing one switches the client at once; the dialog stays open.
SettingsDialogCard {
    id: root

    property int dialogHandle: -1
    // From where the dialog was opened; nothing here depends on it.
    property string navigationType: "inner"
    readonly property SettingsViewModel viewModel: state.viewModel

    objectName: "languageDialog"
    title: qsTr("Languages")
    searchObjectName: "languageSearchField"
    onSearchEdited: text => root.viewModel.searchLanguages(text)
    onCancelled: AppRouter.closeDialog(root.dialogHandle)

    SettingsState {
        id: state
    }

    Component.onCompleted: root.viewModel.resetLanguages()

    Repeater {
        model: root.viewModel.languages
        delegate: DialogListRow {
            id: row

            required property int index
            required property string nativeName
            required property string englishName
            required property string code
            required property bool current

            objectName: "languageRow_" + code
            width: parent ? parent.width : 0
            firstRow: index === 0
            marked: current
            fill: current ? MyColors.primaryPurple50 : "white"
            // Scripts with marks above their letters (Devanagari) keep clear of the divider.
            rowHeight: Math.max(60, names.implicitHeight + 20)
            Accessible.name: nativeLabel.shownText + ", " + englishName
            onClicked: root.viewModel.chooseLanguage(index)

            Column {
                id: names
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width

                DefaultText {
                    id: nativeLabel
                    width: parent.width
                    text: row.nativeName
                    style: row.current ? AppStyles.paragraph02SemiBold.copyWith(MyColors.alternativeViolet600)
                                       : AppStyles.paragraph02SemiBold
                    maximumLineCount: 1
                }

                DefaultText {
                    width: parent.width
                    text: row.englishName
                    style: row.current ? AppStyles.paragraph04.copyWith(MyColors.alternativeViolet600)
                                       : AppStyles.paragraph04
                    maximumLineCount: 1
                }
            }
        }
    }
}
