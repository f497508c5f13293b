import QtQuick
import Korvalent

// Draws the toast queue's current toast above every page and dialog. Taps go
// through it: a toast does nothing when tapped. It stands clear of what may be
// pressed on the top dialog or page (ToastPlacer).
Item {
    id: root

    // The route stack's view.
    property Item routes

    objectName: "toastLayer"
    enabled: false

    ToastPlacer {
        id: placer
        routes: root.routes
        boxWidth: box.width
        boxHeight: box.height
        preferredOffset: Toasts.bottomOffset
        active: Toasts.showing
    }

    Rectangle {
        id: box
        objectName: "toastBox"
        readonly property real bandWidth: root.width - 2 * Toasts.sideInset

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Toasts.showing ? placer.bottomOffset : Toasts.bottomOffset
        width: Math.min(bandWidth, message.implicitWidth + 2 * Toasts.horizontalPadding)
        height: message.implicitHeight + 2 * Toasts.verticalPadding
        radius: Toasts.radius
        color: Toasts.backgroundColor
        visible: opacity > 0
        opacity: Toasts.showing && !Toasts.fadingOut ? 1 : 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Toasts.message

        Behavior on opacity {
            NumberAnimation {
                duration: Toasts.fadeDuration
                easing.type: Easing.InCubic
            }
        }

        Text {
            id: message
            objectName: "toastMessage"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, box.bandWidth - 2 * Toasts.horizontalPadding)
            text: Toasts.message
            textFormat: Text.PlainText
            font: Toasts.font
            color: Toasts.textColor
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
