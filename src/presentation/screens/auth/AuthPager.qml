import QtQuick
import Korvalent

// One pager of the sign-in and sign-up card. Its controller alone moves it: no
// drag or wheel turns a page. A page exists only while it is in view, so each
// one is made anew, with empty fields, whenever it comes into view.
Item {
    id: root

    property PageController controller
    property list<Component> pages
    // The other tab's pager builds nothing.
    property bool shown: true
    readonly property real direction: LayoutMirroring.enabled ? -1 : 1
    // The height the page in view would like (its `preferredHeight`), 0 where it
    // says none: the card grows towards it where the window has room.
    property real preferredHeight: 0

    clip: true

    Repeater {
        model: root.pages.length

        delegate: Loader {
            id: page
            required property int index
            readonly property real offset: page.index - (root.controller ? root.controller.position : 0)

            objectName: root.objectName + "Page" + page.index
            x: page.offset * root.width * root.direction
            width: root.width
            height: root.height
            active: root.shown && Math.abs(page.offset) < 1
            visible: active
            sourceComponent: root.pages[page.index]

            Binding {
                target: root
                property: "preferredHeight"
                value: page.item && page.item.preferredHeight !== undefined ? page.item.preferredHeight : 0
                when: page.active && Math.round(page.offset) === 0
            }
        }
    }
}
