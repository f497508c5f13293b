import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// A form field with its label above and its error line below. The text lives
// in `text`; `edited` reports each change the user makes.
FocusScope {
    id: root

    property string label
    property textStyle labelStyle: AppStyles.paragraph02.copyWith(MyColors.neutralGrey900)
    property alias text: field.text
    property textStyle textStyle: AppStyles.paragraph02
    property string hintText
    property textStyle hintStyle: AppStyles.paragraph02.copyWith(MyColors.neutralGrey400)
    // Empty: no error line.
    property string errorText
    property real horizontalPadding: 12
    property real verticalPadding: 18
    property Component prefix
    property Component suffixIcon
    property string suffixText
    property var suffixTextStyle
    property bool filled: false
    property color borderColor: MyColors.neutralGrey500
    property color errorBorderColor: MyColors.neutralGrey500
    property int inputMethodHints: Qt.ImhNone
    // 0: no limit. With a limit the field stops there and shows a counter.
    property int maximumLength: 0
    property bool readOnly: false
    property bool hidden: false
    // For addresses and ids: every character drawn as typed.
    property bool verbatim: false
    // What the text takes as it comes in (AddressValidator for an address).
    property alias validator: field.validator
    // Unset: by the language's reading direction.
    property var textAlignment
    property int fieldSize: InputFieldSize.Large
    readonly property alias inputItem: field
    // Where the field's box ends, below its label: what lies over the page under the
    // field (a drop-down of suggestions) starts there.
    readonly property real boxBottom: fieldBox.y + fieldBox.height
    readonly property bool errorShown: root.errorText.length > 0

    signal edited(string text)
    signal submitted(string text)
    signal editingComplete()

    objectName: "labeledInputField"
    implicitWidth: 360
    implicitHeight: column.implicitHeight
    Accessible.name: root.label

    Column {
        id: column
        width: root.width
        spacing: 0

        DefaultText {
            id: labelText
            objectName: "fieldLabel"
            x: 5
            width: parent.width - 10
            text: root.label
            style: root.labelStyle
            capitalizeFirst: false
        }

        Item {
            width: 1
            height: 5 * Design.sy
        }

        // The prefix and suffix stand over the field, not inside it: keys that a
        // focused suffix button does not take (letters typed after Tab moved to
        // the eye) must not travel on into the text.
        Item {
            id: fieldBox
            width: parent.width
            height: field.height
            LayoutMirroring.enabled: ControlRules.rightToLeft
            LayoutMirroring.childrenInherit: true

            TextField {
                id: field
                objectName: root.objectName + "Input"
                width: parent.width
                height: ControlRules.fieldHeight(root.textStyle.font, root.verticalPadding)
                focus: true
                font: root.verbatim ? TextHelper.verbatimFontFor(root.textStyle.font, field.text) : root.textStyle.font
                color: root.textStyle.hasColor ? root.textStyle.color : AppTheme.textColor
                placeholderText: root.hintText
                placeholderTextColor: root.hintStyle.hasColor ? root.hintStyle.color : MyColors.neutralGrey400
                horizontalAlignment: root.textAlignment !== undefined && root.textAlignment !== null
                                     ? root.textAlignment : TextInput.AlignLeft
                verticalAlignment: TextInput.AlignVCenter
                echoMode: root.hidden ? TextInput.Password : TextInput.Normal
                inputMethodHints: root.inputMethodHints
                maximumLength: root.maximumLength > 0 ? root.maximumLength : 32767
                readOnly: root.readOnly
                selectByMouse: true
                selectionColor: MyColors.alternativeViolet400
                selectedTextColor: AppTheme.textColor
                cursorDelegate: Caret {}
                topPadding: root.verticalPadding
                bottomPadding: root.verticalPadding
                leftPadding: root.horizontalPadding + (mirrored ? suffixSpace : prefixSpace)
                rightPadding: root.horizontalPadding + (mirrored ? prefixSpace : suffixSpace)
                // A field without a label (its hint alone says what it takes) is named by its hint.
                Accessible.name: root.label.length > 0 ? root.label : root.hintText
                Accessible.passwordEdit: root.hidden
                // Screen readers get mask characters while the text is hidden
                // (PasswordAccessibility), and this name.
                readonly property bool maskedForAccessibility: true
                readonly property string accessibleName: root.label.length > 0 ? root.label : root.hintText
                Component.onCompleted: AccessibleMasking.adopt(field)
                readonly property bool mirrored: LayoutMirroring.enabled
                readonly property real prefixSpace: prefixBox.implicitWidth > 0 ? prefixBox.implicitWidth + 8 : 0
                readonly property real suffixSpace: suffixRow.implicitWidth > 0 ? suffixRow.implicitWidth + 8 : 0

                onTextEdited: root.edited(field.text)
                onAccepted: root.submitted(field.text)
                onEditingFinished: root.editingComplete()

                background: Rectangle {
                    objectName: "fieldOutline"
                    radius: 12
                    color: root.filled ? "white" : "transparent"
                    border.width: 1
                    border.color: root.errorShown && !field.activeFocus ? root.errorBorderColor : root.borderColor
                }
            }

            FieldStart {
                target: field
            }

            Loader {
                id: prefixBox
                anchors.left: field.left
                anchors.leftMargin: root.horizontalPadding
                anchors.verticalCenter: field.verticalCenter
                sourceComponent: root.prefix
            }

            Row {
                id: suffixRow
                anchors.right: field.right
                anchors.rightMargin: root.horizontalPadding
                anchors.verticalCenter: field.verticalCenter
                spacing: 8

                DefaultText {
                    id: suffixLabel
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.suffixText.length > 0
                    text: root.suffixText
                    capitalizeFirst: false
                    style: root.suffixTextStyle !== undefined && root.suffixTextStyle !== null
                           ? root.suffixTextStyle : root.textStyle
                }

                Loader {
                    id: suffixLoader
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: root.suffixIcon
                }
            }
        }

        Item {
            width: parent.width
            visible: root.errorShown || root.maximumLength > 0
            height: visible ? Math.max(errorLine.implicitHeight, counter.implicitHeight) + 8 : 0

            DefaultText {
                id: errorLine
                objectName: "fieldError"
                y: 8
                x: 12
                width: parent.width - 24 - (counter.visible ? counter.width + 8 : 0)
                visible: root.errorShown
                text: root.errorText
                style: AppStyles.paragraph03.copyWith(MyColors.errorRed500)
            }

            DefaultText {
                id: counter
                objectName: "fieldCounter"
                y: 8
                anchors.right: parent.right
                anchors.rightMargin: 12
                visible: root.maximumLength > 0
                text: TextHelper.counterText(field.length, root.maximumLength)
                style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey600)
                capitalizeFirst: false
                textDirection: Qt.LeftToRight
            }
        }
    }
}
