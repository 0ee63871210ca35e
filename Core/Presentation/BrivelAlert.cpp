#include "Core/Presentation/BrivelAlert.h"

using namespace Qt::StringLiterals;

namespace {
constexpr BrivelAlert::Case allCases[] = {
    BrivelAlert::Case::minimumPictures, BrivelAlert::Case::generationLimit, BrivelAlert::Case::trainingLimit,
    BrivelAlert::Case::unknown,         BrivelAlert::Case::emptyName,       BrivelAlert::Case::pictureAlreadyUsed,
    BrivelAlert::Case::generationRequested,
};
} // namespace

QString BrivelAlert::title() const
{
    switch (m_case) {
    case Case::minimumPictures: return u"More pictures required"_s;
    case Case::generationLimit: return u"Max weekly generations reached"_s;
    case Case::trainingLimit: return u"Max weekly training reached"_s;
    case Case::unknown: return u"Oops"_s;
    case Case::emptyName: return u"Missing album name"_s;
    case Case::pictureAlreadyUsed: return u"Picture Already Used"_s;
    case Case::generationRequested: return u"Generation requested"_s;
    }
    return {};
}

QString BrivelAlert::message() const
{
    const QString number = QString::number(m_value);
    switch (m_case) {
    case Case::minimumPictures:
        return u"A minimum of "_s + number + u" photos are needed to train your photo for adventures"_s;
    case Case::generationLimit:
        return u"Sorry, limit of generation reached this week (max: "_s + number + u")"_s;
    case Case::trainingLimit:
        return u"Sorry, limit of training reached this week (max:"_s + number + u")"_s;
    case Case::unknown: return u"Sorry something went wrong, please try again or contact us"_s;
    case Case::emptyName: return u"Please add a name to create your album"_s;
    case Case::pictureAlreadyUsed:
        return u"In order to facilitate your album's training for images generation, we need a different picture. "
               u"Please select a new one."_s;
    case Case::generationRequested:
        return u"We launched the generation of your photos. We will send a push notification when ready, then check "
               u"\"Generations\" tab to enjoy the results!"_s;
    }
    return {};
}

QString BrivelAlert::buttonTitle() const
{
    switch (m_case) {
    case Case::minimumPictures: return u"Ok, I will add more pictures"_s;
    case Case::generationLimit:
    case Case::trainingLimit: return u"I understand"_s;
    case Case::unknown: return u"Ok"_s;
    case Case::emptyName: return u"Ok, I will write a name"_s;
    case Case::pictureAlreadyUsed: return u"Choose another picture"_s;
    case Case::generationRequested: return u"Okay"_s;
    }
    return {};
}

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
    for (Case kind : allCases) {
        if (toString(kind) == name)
            return BrivelAlert(kind, value);
    }
    return std::nullopt;
}
