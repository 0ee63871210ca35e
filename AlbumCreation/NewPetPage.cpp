/*
 * Maps pages to titles and back; fromTitle compares each page's title exactly, so any other text
 * gives no page.
 */
#include "AlbumCreation/NewPetPage.h"

using namespace Qt::StringLiterals;

namespace NewPetPage {

QString title(Page page)
{
    switch (page) {
    case Name:
        return u"Give a name"_s;
    case Pictures:
        return u"Upload pictures"_s;
    }
    return {};
}

std::optional<Page> fromTitle(const QString &text)
{
    for (const Page page : {Name, Pictures}) {
        if (title(page) == text)
            return page;
    }
    return std::nullopt;
}

} // namespace NewPetPage
