#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class BrivelManager;
class GenerationListModel;
Q_MOC_INCLUDE("Core/Hub/BrivelManager.h")
Q_MOC_INCLUDE("Core/Lists/GenerationListModel.h")

/// Runs the History tab: the signed-in user's generations, newest first, as the hub lists them.
class HistoryViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The hub; set once by the screen, from the singleton.
    Q_PROPERTY(BrivelManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    /// One row per generation, updated in place on every change of the hub's list; not `loaded`
    /// while the list is absent.
    Q_PROPERTY(GenerationListModel *generations READ generations CONSTANT)

public:
    explicit HistoryViewMV(QObject *parent = nullptr);
    ~HistoryViewMV() override;

    [[nodiscard]] BrivelManager *manager() const;
    void setManager(BrivelManager *manager);
    [[nodiscard]] GenerationListModel *generations() const { return m_generations; }

Q_SIGNALS:
    void managerChanged();

private:
    QPointer<BrivelManager> m_manager;
    GenerationListModel *m_generations;
};
