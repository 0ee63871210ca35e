#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

/// The messages screens show in an alert when an action cannot go ahead or has just started.
/// Texts are English and shown as they are (no translation lookup).
class BrivelAlert
{
    Q_GADGET
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    /// The single dismiss button's text; `buttonText` is the same text under the screens' name.
    Q_PROPERTY(QString buttonTitle READ buttonTitle CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)

public:
    /// The cases, in this order; the first three carry a count.
    enum class Case {
        minimumPictures,
        generationLimit,
        trainingLimit,
        unknown,
        emptyName,
        pictureAlreadyUsed,
        generationRequested
    };

    [[nodiscard]] static BrivelAlert minimumPictures(qint64 value) { return {Case::minimumPictures, value}; }
    [[nodiscard]] static BrivelAlert generationLimit(qint64 value) { return {Case::generationLimit, value}; }
    [[nodiscard]] static BrivelAlert trainingLimit(qint64 value) { return {Case::trainingLimit, value}; }
    [[nodiscard]] static BrivelAlert unknown() { return {Case::unknown, 0}; }
    [[nodiscard]] static BrivelAlert emptyName() { return {Case::emptyName, 0}; }
    [[nodiscard]] static BrivelAlert pictureAlreadyUsed() { return {Case::pictureAlreadyUsed, 0}; }
    [[nodiscard]] static BrivelAlert generationRequested() { return {Case::generationRequested, 0}; }

    BrivelAlert() = default;

    [[nodiscard]] Case kind() const { return m_case; }
    /// The count of the first three cases; 0 for the others.
    [[nodiscard]] qint64 value() const { return m_value; }

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] QString buttonTitle() const;
    [[nodiscard]] QString buttonText() const { return buttonTitle(); }

    [[nodiscard]] static QString toString(Case kind);
    /// The case named `name` ("generationLimit"); `value` is kept by the counting cases only.
    [[nodiscard]] static std::optional<BrivelAlert> fromString(const QString &name, qint64 value = 0);

    friend bool operator==(const BrivelAlert &, const BrivelAlert &) = default;

private:
    BrivelAlert(Case kind, qint64 value)
        : m_case(kind)
        , m_value(hasValue(kind) ? value : 0)
    {}
    static bool hasValue(Case kind)
    {
        return kind == Case::minimumPictures || kind == Case::generationLimit || kind == Case::trainingLimit;
    }

    Case m_case = Case::unknown;
    qint64 m_value = 0;
};

Q_DECLARE_METATYPE(BrivelAlert)
