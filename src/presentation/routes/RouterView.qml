import QtQuick
import QtQuick.Controls
import Korvalent

// Renders the route stack: each entry fills the window in stack order; pages
// below the top page are hidden, dialogs dim what lies under them. A dialog
// taller than the window scrolls in its frame (wheel, drag, scroll bar), and
// the field that takes the keyboard focus is scrolled into view. The top entry
// holds the keyboard (ModalFocus) and is all a screen reader sees (ScreenReader).
Item {
    id: root

    ModalFocus {
        id: modalFocus
        container: root
    }

    NoPointer {
        id: noPointer
    }

    Repeater {
        id: stack
        model: AppRouter
        delegate: Item {
            id: entry
            required property int index
            required property int handle
            required property bool isDialog
            required property string name
            required property string path
            required property url source
            required property var properties
            required property bool fadeIn
            required property real dim
            required property bool covered

            objectName: isDialog ? "dialog:" + name : "page:" + path
            width: root.width
            height: root.height
            z: index
            visible: !covered
            // Only the top entry takes pointer input. The modal MouseArea of a dialog
            // stops items beneath it, but not their tap and hover handlers: those still
            // see the press, and a tap that closes the dialog would also tap whatever
            // row lies under the pointer on the page or dialog beneath.
            readonly property bool beneath: index < stack.count - 1
            clip: beneath
            containmentMask: beneath ? noPointer : null
            // Drawn dimmed beneath a dialog, but no longer showing to a screen reader.
            ScreenReader.hidden: beneath
            onBeneathChanged: if (!beneath) modalFocus.enter(entry, loader)

            Rectangle {
                anchors.fill: parent
                visible: entry.isDialog
                color: "black"
                opacity: entry.dim
            }

            // Modal: a click outside the dialog reaches neither the dialog nor what lies below.
            MouseArea {
                anchors.fill: parent
                enabled: entry.isDialog
                visible: entry.isDialog
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: wheel => wheel.accepted = true
            }

            Flickable {
                id: frame
                objectName: "dialogFrame"
                anchors.fill: parent
                visible: entry.isDialog
                enabled: entry.isDialog
                contentWidth: width
                contentHeight: entry.isDialog ? DialogFrame.contentHeight(height, loader.height) : height
                interactive: contentHeight > height
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    visible: frame.interactive
                    // A dialog taller than the window says so at rest.
                    policy: frame.interactive ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                }
            }

            FocusInFrame {
                frame: entry.isDialog ? frame : null
            }

            Loader {
                id: loader
                objectName: "routeLoader"
                parent: entry.isDialog ? frame.contentItem : entry
                anchors.fill: entry.isDialog ? undefined : parent
                x: entry.isDialog ? Math.round((frame.width - width) / 2) : 0
                y: entry.isDialog ? DialogFrame.dialogY(frame.height, height) : 0
                focus: true
                opacity: entry.fadeIn ? 0 : 1
                Component.onCompleted: {
                    setSource(entry.source, entry.properties)
                    if (!entry.beneath)
                        modalFocus.enter(entry, loader)
                }

                NumberAnimation on opacity {
                    running: entry.fadeIn
                    from: 0
                    to: 1
                    duration: 300
                }
            }
        }
    }
}
