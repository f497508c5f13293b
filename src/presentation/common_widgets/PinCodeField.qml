import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Korvalent

// The six-cell code entry. Each screen sets the cells' shape, size and colours;
// the text, the completion report, the error animation and the paste
// confirmation are the controller's.
FocusScope {
    id: root

    property PinFieldController controller: ownController
    property bool circle: false
    property real cellWidth: 56
    property real cellHeight: 56
    property real cellRadius: 8
    // Space on each side of every cell.
    property real cellSpacing: 5
    property color filledBorderColor: MyColors.neutralGrey400
    property color nextBorderColor: MyColors.neutralGrey700
    property color emptyBorderColor: MyColors.neutralGrey400
    property color filledFillColor: "transparent"
    property color nextFillColor: "transparent"
    property color emptyFillColor: "transparent"
    // The shake's border colour (the red accent).
    property color errorBorderColor: "#FF5252"
    // Unset: 20 logical pixels in weight 700 in the theme's text colour.
    property var textStyle
    // Shown in place of each entered character; unset shows the characters.
    property Component hidingDelegate
    property bool showCursor: true
    property color cursorColor: AppTheme.textColor
    property bool autoFocus: true
    property alias validator: input.validator
    readonly property alias inputItem: input
    readonly property bool editing: input.activeFocus

    signal tapped()

    objectName: "pinCodeField"
    implicitWidth: row.implicitWidth
    implicitHeight: root.cellHeight + 16
    activeFocusOnTab: true
    Accessible.role: Accessible.EditableText
    Accessible.name: qsTr("Enter 6-digit code")

    readonly property font characterFont: root.textStyle !== undefined && root.textStyle !== null
                                          ? root.textStyle.font : Qt.font({ family: AppTheme.fontFamily, pixelSize: 20, weight: 700 })
    readonly property color characterColor: root.textStyle !== undefined && root.textStyle !== null && root.textStyle.hasColor
                                            ? root.textStyle.color : AppTheme.textColor

    PinFieldController {
        id: ownController
    }

    PinInputLink {
        controller: root.controller
        input: input
        shake: shakeAnimation
    }

    Binding {
        target: root.controller
        property: "focused"
        value: input.activeFocus
    }

    // Takes the keys; the cells show what it holds.
    TextInput {
        id: input
        objectName: root.objectName + "Input"
        width: 1
        height: 1
        opacity: 0
        focus: true
        text: root.controller.text
        maximumLength: root.controller.length
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        selectByMouse: false
        persistentSelection: false
        // Kept off by the link: the cells show where the next character goes.
        cursorVisible: false
        // A code or passcode is a secret to every program on the accessibility
        // bus, whatever the cells show: the input is a password text there, read
        // back as mask characters (PasswordAccessibility). Its password echo
        // serves only that; the cells draw what it holds.
        echoMode: TextInput.Password
        // Its own role, so that Qt Quick sends its text changes for it (masked) and
        // not for the control around it.
        Accessible.role: Accessible.EditableText
        Accessible.name: root.Accessible.name
        Accessible.passwordEdit: true
        readonly property bool maskedForAccessibility: true
        // The window's held-key filter lets only digits pressed here type here.
        readonly property bool pinInput: true
        Component.onCompleted: AccessibleMasking.adopt(input)
        onTextEdited: root.controller.text = input.text
    }

    Row {
        id: row
        objectName: "pinCells"
        anchors.horizontalCenter: parent.horizontalCenter
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true
        transform: Translate { id: shakeOffset }

        Repeater {
            model: root.controller.length

            delegate: Item {
                id: slot
                required property int index
                readonly property int cellState: root.controller.cellStates[slot.index] ?? PinFieldController.Empty
                readonly property string character: root.controller.cellCharacters[slot.index] ?? ""

                objectName: "pinCell" + slot.index
                width: root.cellWidth + 2 * root.cellSpacing
                height: root.cellHeight

                Rectangle {
                    id: cell
                    objectName: "pinCellBox"
                    x: root.cellSpacing
                    width: root.cellWidth
                    height: root.cellHeight
                    radius: root.circle ? Math.min(width, height) / 2 : root.cellRadius
                    border.width: 2
                    border.color: root.controller.errorShown ? root.errorBorderColor
                                : slot.cellState === PinFieldController.Next ? root.nextBorderColor
                                : slot.cellState === PinFieldController.Filled ? root.filledBorderColor
                                : root.emptyBorderColor
                    color: slot.cellState === PinFieldController.Next ? root.nextFillColor
                         : slot.cellState === PinFieldController.Filled ? root.filledFillColor
                         : root.emptyFillColor

                    Behavior on border.color { ColorAnimation { duration: root.controller.cellAnimationDuration; easing.type: Easing.InOutQuad } }
                    Behavior on color { ColorAnimation { duration: root.controller.cellAnimationDuration; easing.type: Easing.InOutQuad } }

                    Text {
                        anchors.centerIn: parent
                        text: slot.character
                        textFormat: Text.PlainText
                        font: root.characterFont
                        color: root.characterColor
                        visible: !root.hidingDelegate
                        opacity: slot.character.length > 0 ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: root.controller.cellAnimationDuration; easing.type: Easing.InOutQuad } }
                    }

                    Loader {
                        anchors.centerIn: parent
                        sourceComponent: root.hidingDelegate
                        active: !!root.hidingDelegate
                        opacity: slot.character.length > 0 ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: root.controller.cellAnimationDuration; easing.type: Easing.InOutQuad } }
                    }

                    Rectangle {
                        id: cursor
                        anchors.centerIn: parent
                        width: 2
                        height: Math.min(parent.height * 0.5, root.characterFont.pixelSize * 1.2)
                        color: root.cursorColor
                        visible: root.showCursor && input.activeFocus && slot.cellState === PinFieldController.Next
                                 && slot.character.length === 0

                        // Only a cursor on screen blinks: a blink running behind a hidden
                        // cursor would redraw the window every frame, idle or not.
                        SequentialAnimation on opacity {
                            loops: Animation.Infinite
                            running: cursor.visible
                            NumberAnimation { from: 1; to: 0; duration: 500 }
                            NumberAnimation { from: 0; to: 1; duration: 500 }
                        }
                    }
                }
            }
        }
    }

    TapHandler {
        onTapped: {
            root.tapped()
            input.forceActiveFocus()
        }
        onLongPressed: {
            if (root.controller.requestPaste())
                pasteDialog.open()
        }
    }

    SequentialAnimation {
        id: shakeAnimation
        NumberAnimation {
            target: shakeOffset
            property: "x"
            from: 0
            to: row.width / 10
            duration: root.controller.shakeDuration
            easing.type: Easing.InElastic
        }
        NumberAnimation {
            target: shakeOffset
            property: "x"
            to: 0
            duration: root.controller.shakeDuration
            easing.type: Easing.OutElastic
        }
    }

    Component.onCompleted: {
        if (root.autoFocus)
            input.forceActiveFocus()
    }

    // The texts of this confirmation are shown as they stand, in every language.
    Popup {
        id: pasteDialog
        objectName: "pastePinCodeDialog"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: 24
        width: Math.min(400, (parent ? parent.width : 400) - 48)
        T.Overlay.modal: Rectangle { color: "#8A000000" }
        onClosed: root.controller.cancelPaste()

        background: Rectangle {
            radius: 10
            color: "white"
        }

        contentItem: Column {
            spacing: 16

            DefaultText {
                width: parent.width
                text: "Paste Code"
                style: AppStyles.heading06Bold
                capitalizeFirst: false
            }

            Flow {
                width: parent.width
                spacing: 0

                DefaultText {
                    text: "Do you want to paste this code "
                    style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                    capitalizeFirst: false
                    wrapMode: Text.NoWrap
                }

                DefaultText {
                    objectName: "pastePinCode"
                    text: root.controller.pasteCode
                    style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
                    capitalizeFirst: false
                    wrapMode: Text.NoWrap
                }
            }

            Row {
                anchors.right: parent.right
                spacing: 8

                DialogTextButton {
                    objectName: "pasteCancelButton"
                    text: "Cancel"
                    onClicked: {
                        root.controller.cancelPaste()
                        pasteDialog.close()
                    }
                }

                DialogTextButton {
                    objectName: "pasteConfirmButton"
                    text: "Paste"
                    onClicked: {
                        root.controller.confirmPaste()
                        pasteDialog.close()
                    }
                }
            }
        }
    }
}
