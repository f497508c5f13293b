import QtQuick
import QtQuick.Templates as T
import Korvalent

// The preferences section: the language and currency rows, each opening its dialog.
Rectangle {
    id: root

    property SettingsViewModel viewModel

    objectName: "preferencesWidget"
    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: "white"
    border.width: 1
    border.color: MyColors.neutralGrey300

    Component.onCompleted: if (root.viewModel) root.viewModel.showPreferenceRows()

    Column {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8

        DefaultText {
            width: parent.width
            text: qsTr("Preferences")
            style: AppStyles.paragraph02SemiBold
        }

        DefaultText {
            width: parent.width
            text: qsTr("Choose preferred currency and preferred language.")
            style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey600)
        }

        Repeater {
            model: root.viewModel ? root.viewModel.preferenceRows : null
            delegate: T.AbstractButton {
                id: row

                required property int index
                required property string title
                // Not "value": an item with a value property is taken by the accessibility
                // bridge for a control with a value, which a button has none of.
                required property string valueText

                objectName: "preferenceRow" + index
                width: content.width
                implicitHeight: Math.max(48, rowLine.implicitHeight + 16) + 1
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                // Its two labels as a reader finds them, the value as drawn ("Русский").
                Accessible.name: titleLabel.Accessible.name + ", " + valueLabel.Accessible.name
                onClicked: root.viewModel.choosePreferenceRow(index)

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                background: Item {
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: MyColors.neutralGrey200
                    }

                    Rectangle {
                        y: 1
                        width: parent.width
                        height: parent.height - 1
                        radius: 8
                        color: MyColors.alternativeViolet600
                        opacity: row.down ? 0.10 : row.hovered ? 0.04 : 0
                    }

                    FocusRing {
                        target: parent
                        cornerRadius: 8
                        control: row
                    }
                }

                contentItem: Item {
                    Row {
                        id: rowLine
                        anchors.verticalCenter: parent.verticalCenter
                        y: 1
                        width: parent.width
                        spacing: 12 * Design.sx
                        LayoutMirroring.enabled: ControlRules.rightToLeft
                        LayoutMirroring.childrenInherit: true

                        DefaultText {
                            id: titleLabel
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr(row.title)
                            style: AppStyles.paragraph03SemiBold
                            wrapMode: Text.NoWrap
                        }

                        DefaultText {
                            id: valueLabel
                            objectName: "preferenceValue" + row.index
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.valueText
                            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey600)
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
        }
    }
}
