import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The rounded one-line field of search boxes and the send recipient. The text
// lives in `text`; `edited` reports each change the user makes. A press outside
// the field while it has the focus takes the focus away.
FocusScope {
    id: root

    property alias text: field.text
    property string hintText
    property color hintColor: MyColors.neutralGrey400
    property var hintStyle
    property Component prefixIcon
    property Component suffixIcon
    property bool filled: false
    property color fillColor: "white"
    property real cornerRadius: 42 * Design.sr
    property real minimumHeight: 36 * Design.sy
    property real horizontalPadding: 12 * Design.sx
    property real verticalPadding: 15 * Design.sy
    property bool hidden: false
    property int inputMethodHints: Qt.ImhNone
    property bool readOnly: false
    // For addresses and ids: every character drawn as typed.
    property bool verbatim: false
    // What the text takes as it comes in (AddressValidator for an address).
    property alias validator: field.validator
    readonly property alias inputItem: field
    readonly property bool editing: field.activeFocus

    signal edited(string text)
    // Return or Enter in the field, before it ends the editing.
    signal submitted(string text)

    objectName: "primaryInputField"
    implicitWidth: 300
    // Counted from the paddings asked for, not those given: a holder that sets a
    // lower height takes from the paddings (below).
    implicitHeight: Math.max(root.minimumHeight, field.contentHeight + 2 * root.verticalPadding)
    Accessible.name: root.hintText

    readonly property textStyle shownHintStyle: root.hintStyle !== undefined && root.hintStyle !== null
                                                ? root.hintStyle : AppStyles.paragraph03.copyWith(root.hintColor)

    TextField {
        id: field
        objectName: root.objectName + "Input"
        anchors.fill: parent
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true
        focus: true
        font: root.verbatim ? TextHelper.verbatimFontFor(AppStyles.paragraph03.font, field.text) : AppStyles.paragraph03.font
        color: AppTheme.textColor
        placeholderText: root.hintText
        placeholderTextColor: root.shownHintStyle.hasColor ? root.shownHintStyle.color : root.hintColor
        horizontalAlignment: TextInput.AlignLeft
        verticalAlignment: TextInput.AlignVCenter
        echoMode: root.hidden ? TextInput.Password : TextInput.Normal
        inputMethodHints: root.inputMethodHints
        readOnly: root.readOnly
        selectByMouse: true
        selectionColor: MyColors.alternativeViolet400
        selectedTextColor: AppTheme.textColor
        cursorDelegate: Caret {}
        // The paddings grow with the window, a field of fixed height does not (the
        // send recipient's 52): they give way to the line rather than cut it.
        topPadding: Math.max(0, Math.min(root.verticalPadding, (root.height - field.contentHeight) / 2))
        bottomPadding: topPadding
        leftPadding: root.horizontalPadding + (mirrored ? suffixSpace : prefixSpace)
        rightPadding: root.horizontalPadding + (mirrored ? prefixSpace : suffixSpace)
        Accessible.name: root.hintText
        readonly property bool mirrored: LayoutMirroring.enabled
        readonly property real prefixSpace: prefixBox.implicitWidth > 0 ? prefixBox.implicitWidth + 8 : 0
        readonly property real suffixSpace: suffixBox.implicitWidth > 0 ? suffixBox.implicitWidth + 8 : 0

        onTextEdited: root.edited(field.text)
        // Submitting ends the editing, unless a handler of `submitted` moved the focus on.
        onAccepted: {
            root.submitted(field.text)
            if (field.activeFocus)
                field.focus = false
        }

        background: Rectangle {
            radius: root.cornerRadius
            color: root.filled ? root.fillColor : "transparent"
            border.width: 1
            border.color: MyColors.neutralGrey500
        }

        Loader {
            id: prefixBox
            anchors.left: parent.left
            anchors.leftMargin: root.horizontalPadding
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.prefixIcon
        }

        Loader {
            id: suffixBox
            anchors.right: parent.right
            anchors.rightMargin: root.horizontalPadding
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.suffixIcon
        }
    }

    TapOutsideUnfocus {
        target: field
    }

    FieldStart {
        target: field
    }
}
