import QtQuick
import QtQuick.Controls.Basic

// The column of a sign-in card's page where a script's taller lines (Arabic at
// the window's opening height) leave the card short of it: it scrolls inside the
// card, with a scroll bar, and lies still where the form fits.
Flickable {
    id: root

    // How tall the page's content is, its last button and margin included.
    property real contentNeeds: 0

    contentWidth: width
    contentHeight: Math.max(height, root.contentNeeds)
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds
    clip: interactive
    // Scrolled while the card was shorter: back within bounds once it has grown.
    onHeightChanged: contentY = Math.min(contentY, Math.max(0, contentHeight - height))

    ScrollBar.vertical: ScrollBar {
        visible: root.interactive
        policy: ScrollBar.AlwaysOn
    }
}
