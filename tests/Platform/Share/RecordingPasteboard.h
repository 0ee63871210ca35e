#pragma once

#include "Platform/Share/Pasteboard.h"

#include <QStringList>

#include <memory>

/// A pasteboard for tests: keeps what was set and writes "pasteboard" to the shared `log`.
class RecordingPasteboard final : public Pasteboard
{
public:
    explicit RecordingPasteboard(std::shared_ptr<QStringList> log = std::make_shared<QStringList>())
        : log(std::move(log))
    {}

    void setItems(QList<PasteboardItem> items, PasteboardOptions options) override
    {
        log->append(QStringLiteral("pasteboard"));
        m_items = std::move(items);
        lastOptions = options;
        ++writes;
    }
    [[nodiscard]] QList<PasteboardItem> items() const override { return m_items; }

    std::shared_ptr<QStringList> log;
    PasteboardOptions lastOptions;
    int writes = 0;

private:
    QList<PasteboardItem> m_items;
};
