#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

/// The app's typeface, Space Grotesk, embedded as ":/fonts/SpaceGrotesk-<Weight>.ttf". Faces are
/// named as the screens name them: "SpaceGrotesk-" and the weight word (Regular, Medium, Bold...).
class FontBook
{
public:
    /// Registers the faces that screens' first frames use (Regular, Medium, Bold) once, from any
    /// thread; the others register when first asked for. Answers the family to use: Space
    /// Grotesk, or the default sans family (with one console warning) when no face could be loaded.
    static QString registerFaces();

    /// The face `name` at `size` points (logical pixels). A face whose file is missing gives the
    /// default sans font at the face's weight, so a bold title stays bold; one warning per face.
    /// An unknown name gives the default sans font at its normal weight.
    [[nodiscard]] static QFont font(const QString &name, qreal size);

    /// `font` for a given set of loaded faces (weight word -> family of its file).
    [[nodiscard]] static QFont font(const QString &name, qreal size, const QHash<QString, QString> &loadedFaces);

    /// True when the face `name` was loaded from its file.
    [[nodiscard]] static bool hasFace(const QString &name);

    /// The weight words of the faces the app knows, lightest first.
    [[nodiscard]] static QStringList weightNames();
};
