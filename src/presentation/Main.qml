import QtQuick
import QtQuick.Controls.Basic
import Korvalent

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: App.title
    // The platform's usual first size; the shell sets only the minimum.
    width: 1280
    height: 720
    color: "transparent"
    font.family: AppTheme.fontFamily
    palette.window: AppTheme.pageBackground
    palette.windowText: AppTheme.textColor
    palette.text: AppTheme.textColor
    palette.highlight: AppTheme.primary
    palette.button: AppTheme.primary

    // Arabic and Urdu lay every screen out right to left.
    LayoutMirroring.enabled: App.langCubit.rightToLeft
    LayoutMirroring.childrenInherit: true

    RouterView {
        id: routerView
        anchors.fill: parent
    }

    // Above every page and dialog.
    ToastLayer {
        anchors.fill: parent
        routes: routerView
        z: 1000
    }
}
