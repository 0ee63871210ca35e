#pragma once

#include "Core/Presentation/ScreenViewModel.h"

#include <QtQml/qqmlregistration.h>

class GenerationListModel;
Q_MOC_INCLUDE("Core/Lists/GenerationListModel.h")

/// Runs the History tab: the signed-in user's generations, newest first, as the hub lists them.
class HistoryViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// One row per generation, updated in place on every change of the hub's list; not `loaded`
    /// while the list is absent.
    Q_PROPERTY(GenerationListModel *generations READ generations CONSTANT)

public:
    explicit HistoryViewMV(QObject *parent = nullptr);
    ~HistoryViewMV() override;

    [[nodiscard]] GenerationListModel *generations() const { return m_generations; }

private:
    GenerationListModel *m_generations;
};
