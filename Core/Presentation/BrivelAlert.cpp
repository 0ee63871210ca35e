/*
 * Builds each alert case's English texts and maps cases to and from their names. Every property
 * read rebuilds the texts from the stored case and count, and toString/fromString give each case
 * one exact name so an alert can be rebuilt from a name plus a count.
 */
#include "Core/Presentation/BrivelAlert.h"

using namespace Qt::StringLiterals;

namespace {
// Every Case, in enum order; fromString searches only this list, so a case missing here cannot be
// rebuilt by name.
constexpr BrivelAlert::Case allCases[] = {
    BrivelAlert::Case::minimumPictures,
    BrivelAlert::Case::generationLimit,
    BrivelAlert::Case::trainingLimit,
    BrivelAlert::Case::unknown,
    BrivelAlert::Case::emptyName,
    BrivelAlert::Case::pictureAlreadyUsed,
    BrivelAlert::Case::generationRequested,
};
} // namespace

namespace {

// The three texts one case yields; a value type returned by alertTexts.
struct AlertTexts
{
    QString title;
    QString message;
    QString buttonTitle;
};

/// The texts of a case; `number` is the count of the counting cases.
AlertTexts alertTexts(BrivelAlert::Case kind, const QString &number)
{
    using Case = BrivelAlert::Case;
    // Only the three counting cases insert `number`; for generationLimit(5) the message reads
    // "Sorry, limit of generation reached this week (max: 5)".
    switch (kind) {
    case Case::minimumPictures:
        return {u"More pictures required"_s,
                u"A minimum of "_s + number + u" photos are needed to train your photo for adventures"_s,
                u"Ok, I will add more pictures"_s};
    case Case::generationLimit:
        return {u"Max weekly generations reached"_s,
                u"Sorry, limit of generation reached this week (max: "_s + number + u")"_s, u"I understand"_s};
    case Case::trainingLimit:
        return {u"Max weekly training reached"_s, u"Sorry, limit of training reached this week (max:"_s + number + u")"_s,
                u"I understand"_s};
    case Case::unknown:
        return {u"Oops"_s, u"Sorry something went wrong, please try again or contact us"_s, u"Ok"_s};
    case Case::emptyName:
        return {u"Missing album name"_s, u"Please add a name to create your album"_s, u"Ok, I will write a name"_s};
    case Case::pictureAlreadyUsed:
        return {u"Picture Already Used"_s,
                u"In order to facilitate your album's training for images generation, we need a different picture. "
                u"Please select a new one."_s,
                u"Choose another picture"_s};
    case Case::generationRequested:
        return {u"Generation requested"_s,
                u"We launched the generation of your photos. We will send a push notification when ready, then check "
                u"\"Generations\" tab to enjoy the results!"_s,
                u"Okay"_s};
    }
    // Reached only for a value outside the enumerators; all three texts are empty.
    return {};
}

} // namespace

// Each getter rebuilds all three texts; non-counting cases hold 0, which their texts ignore.
QString BrivelAlert::title() const { return alertTexts(m_case, QString::number(m_value)).title; }
QString BrivelAlert::message() const { return alertTexts(m_case, QString::number(m_value)).message; }
QString BrivelAlert::buttonTitle() const { return alertTexts(m_case, QString::number(m_value)).buttonTitle; }

// Each name is the enumerator's own spelling.
QString BrivelAlert::toString(Case kind)
{
    switch (kind) {
    case Case::minimumPictures: return u"minimumPictures"_s;
    case Case::generationLimit: return u"generationLimit"_s;
    case Case::trainingLimit: return u"trainingLimit"_s;
    case Case::unknown: return u"unknown"_s;
    case Case::emptyName: return u"emptyName"_s;
    case Case::pictureAlreadyUsed: return u"pictureAlreadyUsed"_s;
    case Case::generationRequested: return u"generationRequested"_s;
    }
    return {};
}

std::optional<BrivelAlert> BrivelAlert::fromString(const QString &name, qint64 value)
{
    // Exact, case-sensitive comparison: fromString("emptyName", 3) gives emptyName with value 0,
    // because the constructor drops the count, while "EmptyName" matches nothing.
    for (Case kind : allCases) {
        if (toString(kind) == name)
            return BrivelAlert(kind, value);
    }
    // An unknown name gives no alert, not Case::unknown.
    return std::nullopt;
}
