import QtQuick
import QtQuick.Layouts
import Korvalent

// One line of the transaction details: the label at the start, the value at the end.
RowLayout {
    id: root

    property string label
    property string value
    // The value's box; 0: as wide as the value.
    property real valueWidth: 0
    property int valueAlignment: Text.AlignRight
    property bool valueLeftInEveryLocale: false

    spacing: 16
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true

    DefaultText {
        text: root.label
        style: AppStyles.paragraph03
        wrapMode: Text.NoWrap
        Layout.alignment: Qt.AlignTop
    }

    Item { Layout.fillWidth: true }

    DefaultText {
        objectName: "detailValue"
        text: root.value
        style: AppStyles.paragraph03SemiBold
        capitalizeFirst: false
        wrapMode: Text.WrapAnywhere
        // Addresses and ids stay left to right whatever the language.
        textDirection: root.valueLeftInEveryLocale ? Qt.LeftToRight : Qt.LayoutDirectionAuto
        horizontalAlignment: root.valueAlignment
        Layout.preferredWidth: root.valueWidth > 0 ? root.valueWidth : implicitWidth
        Layout.maximumWidth: root.valueWidth > 0 ? root.valueWidth : 350
    }
}
