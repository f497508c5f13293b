import QtQuick
import QtQuick.Templates as T
import Korvalent

// One chip of the filter bar: what is chosen, a tap opens its dialog, the cancel
// icon removes its filter at once.
T.AbstractButton {
    id: root

    property string lead
    // What is chosen. Not "value": the accessibility bridge takes an item with a
    // value property for a control with a value (a slider's), which a button is not.
    property string valueText
    property bool active: false
    // {icon, badge, label} of each applied currency (the currency chip).
    property var items: []
    // Said after the lead in place of the value, where the chip draws pictures (the chosen currencies).
    property string spokenValue
    signal cancelRequested()

    implicitHeight: 40
    implicitWidth: row.implicitWidth + 24
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: root.lead + (root.spokenValue.length > 0 ? root.spokenValue : root.valueText)

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: 20
        color: "white"
        border.width: 1
        border.color: root.active ? MyColors.neutralGrey500 : MyColors.neutralGrey200

        FocusRing {
            target: parent
            cornerRadius: parent.radius
            control: root
        }
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            // Mirrored with the window: the lead at the reading start.

            DefaultText {
                objectName: "chipLead"
                anchors.verticalCenter: parent.verticalCenter
                text: root.lead
                style: AppStyles.paragraph03
                wrapMode: Text.NoWrap
            }
            DefaultText {
                objectName: "chipValue"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.valueText !== ""
                text: root.valueText
                style: AppStyles.paragraph03SemiBold
                wrapMode: Text.NoWrap
            }
            // Applied currencies: overlapping icons, or one icon and its name.
            Item {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.items.length > 0
                height: 25
                width: root.items.length > 1 ? 32 + (root.items.length - 1) * 16 : 32
                Repeater {
                    model: root.items
                    HistoryCoinIcon {
                        required property var modelData
                        required property int index
                        x: ControlRules.rightToLeft ? parent.width - 32 - index * 16 : index * 16
                        anchors.verticalCenter: parent.verticalCenter
                        size: 32
                        height: 25
                        width: 25
                        badgeSize: 14
                        source: modelData.icon
                        badgeSource: modelData.badge
                        code: modelData.code
                    }
                }
            }
            DefaultText {
                objectName: "chipCurrencyName"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.items.length === 1
                text: root.items.length === 1 ? root.items[0].label : ""
                style: AppStyles.paragraph03SemiBold
                wrapMode: Text.NoWrap
                // A backend's name of any length stays a chip's width.
                width: Math.min(implicitWidth, 240)
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "chipCancel"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.active
                iconSource: "qrc:/assets/images/filter-cancel-icon.png"
                iconSize: 16
                padding: 2
                implicitWidth: 20
                implicitHeight: 20
                Accessible.name: qsTr("Cancel")
                onClicked: root.cancelRequested()
            }
        }
    }
}
