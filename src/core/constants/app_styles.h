#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// A named text style: the Inter family in one weight, a size in logical pixels
// and, for some styles, a colour. A style without a colour takes the colour of the
// text around it (the theme's neutralGrey900).
struct TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(bool hasColor MEMBER hasColor)
    Q_PROPERTY(qreal pixelSize READ pixelSize)
    Q_PROPERTY(int weight READ weight)
public:
    QFont font;
    QColor color;
    bool hasColor = false;

    qreal pixelSize() const { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }
    int weight() const { return font.weight(); }
    // The same style in another colour.
    Q_INVOKABLE TextStyle copyWith(const QColor &c) const
    {
        TextStyle s = *this;
        s.color = c;
        s.hasColor = true;
        return s;
    }
    bool operator==(const TextStyle &o) const { return font == o.font && color == o.color && hasColor == o.hasColor; }
};

namespace FontFamily {
inline constexpr char inter[] = "Inter";
}

// Builds a style of a size in logical pixels. Text keeps its size when the window
// shrinks: fields and buttons keep theirs, and body text scaled with the width
// would be unreadable at the smallest window.
TextStyle makeTextStyle(int weight, qreal pixels, const QColor &color = QColor());

class AppStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(TextStyle heading01SemiBold READ heading01SemiBold CONSTANT)
    Q_PROPERTY(TextStyle heading03Bold READ heading03Bold CONSTANT)
    Q_PROPERTY(TextStyle heading04Bold READ heading04Bold CONSTANT)
    Q_PROPERTY(TextStyle heading05Bold READ heading05Bold CONSTANT)
    Q_PROPERTY(TextStyle heading05SemiBold READ heading05SemiBold CONSTANT)
    Q_PROPERTY(TextStyle heading06Bold READ heading06Bold CONSTANT)
    Q_PROPERTY(TextStyle heading06SemiBold READ heading06SemiBold CONSTANT)
    Q_PROPERTY(TextStyle subheadingSemiBold READ subheadingSemiBold CONSTANT)
    Q_PROPERTY(TextStyle paragraph01 READ paragraph01 CONSTANT)
    Q_PROPERTY(TextStyle paragraph01SemiBold READ paragraph01SemiBold CONSTANT)
    Q_PROPERTY(TextStyle paragraph02 READ paragraph02 CONSTANT)
    Q_PROPERTY(TextStyle paragraph02SemiBold READ paragraph02SemiBold CONSTANT)
    Q_PROPERTY(TextStyle paragraph03 READ paragraph03 CONSTANT)
    Q_PROPERTY(TextStyle paragraph03SemiBold READ paragraph03SemiBold CONSTANT)
    Q_PROPERTY(TextStyle paragraph04 READ paragraph04 CONSTANT)
    Q_PROPERTY(TextStyle paragraph04SemiBold READ paragraph04SemiBold CONSTANT)
    Q_PROPERTY(TextStyle footer READ footer CONSTANT)
public:
    static AppStyles *instance();
    static AppStyles *create(QQmlEngine *, QJSEngine *);

    static TextStyle heading01SemiBold();
    static TextStyle heading03Bold();
    static TextStyle heading04Bold();
    static TextStyle heading05Bold();
    static TextStyle heading05SemiBold();
    static TextStyle heading06Bold();
    static TextStyle heading06SemiBold();
    static TextStyle subheadingSemiBold();
    static TextStyle paragraph01();
    static TextStyle paragraph01SemiBold();
    static TextStyle paragraph02();
    static TextStyle paragraph02SemiBold();
    static TextStyle paragraph03();
    static TextStyle paragraph03SemiBold();
    static TextStyle paragraph04();
    static TextStyle paragraph04SemiBold();
    static TextStyle footer();

private:
    explicit AppStyles(QObject *parent = nullptr);
};

// Horizontal padding of the passcode entry dialogs: 16 width units, computed once.
namespace PaddingConstants {
qreal pageHorizonalPadding();
}

class Padding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal pageHorizonalPadding READ pageHorizonalPadding CONSTANT)
public:
    explicit Padding(QObject *parent = nullptr) : QObject(parent) {}
    qreal pageHorizonalPadding() const { return PaddingConstants::pageHorizonalPadding(); }
};
