import QtQuick
import Korvalent

// The caret of the shared text fields, given to them as their cursor delegate:
// the field places and sizes it, CaretBlink says when it shows. A field with a
// delegate runs no blink timer of its own, and only this thin rectangle is
// drawn again when it blinks, not the field's text.
Rectangle {
    id: root

    readonly property TextInput field: root.parent as TextInput

    objectName: "caret"
    width: 1
    color: root.field ? root.field.color : AppTheme.textColor
    visible: blink.shown && root.field !== null && root.field.selectionStart === root.field.selectionEnd
    // In an empty field the hint begins where the caret stands: the caret is drawn
    // a little before that place, towards the reading start, so that it blinks
    // beside the hint's first letter and never against it.
    transform: Translate {
        x: root.field === null || root.field.length > 0 ? 0
           : root.field.effectiveHorizontalAlignment === TextInput.AlignRight ? 3
           : root.field.effectiveHorizontalAlignment === TextInput.AlignLeft ? -3 : 0
    }

    CaretBlink {
        id: blink
        field: root.field
        active: root.field !== null && root.field.activeFocus && root.field.cursorVisible && !root.field.readOnly
    }
}
