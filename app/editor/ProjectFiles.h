#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace ostrel {

class BlockModel;
class CodeFlowTree;
class EndOfRunTimer;
class MainSurface;
class ProjectReset;
class Settings;
class clsCRC;
namespace projectfile {
struct ProjectTexts;
}

// The project files of the main window: New, Open, Save, Save As and the
// save prompt on New, Open and closing. The main window's File menu and
// toolbar call these; they report through message boxes, the window's
// caption and its status line.
class ProjectFiles {
public:
    ProjectFiles(BlockModel& model, CodeFlowTree& codeFlow, ProjectReset& reset, MainSurface& surface,
                 EndOfRunTimer& endOfRunTimer, clsCRC& projectCrc, const Settings& settings);

    // Closes the robot's serial port when it is open; run first when the
    // window closes.
    void setRobotPortCloser(std::function<void()> closeRobotPort) { m_closeRobotPort = std::move(closeRobotPort); }

    // File > New Code and the toolbar's New.
    void newCode();
    // File > Open and the toolbar's Open.
    void open();
    // File > Save and the toolbar's Save.
    void save();
    // File > Save As; true when the project was saved.
    bool saveAs();

    // Writes the project to `path` and marks it saved; false (with a message
    // shown) when it could not be written, the project then stays modified.
    bool saveProject(const QString& path);

    // The close handler; sets Cancel to keep the window open. File > Exit
    // goes through it as well.
    void Form_Unload(bool& Cancel);

    // True when the named file's length can be read.
    static bool FileExist(const QString& sTestFile);

    // Selects each of the three project tables whole / collapses each
    // selection to the cell (0, 0).
    void selectAllCells();
    void resetCellSelection();

    // Path of the current project file; empty until saved or opened.
    QString txtFilename() const { return m_txtFilename; }
    bool closeAllowed() const { return m_closeAllowed; }

    // The text forms of the three tables as last saved or opened.
    QString componentClip() const { return m_componentClip; }
    QString attrValuesClip() const { return m_attrValuesClip; }
    QString treeClip() const { return m_treeClip; }

private:
    // The save prompt; false when the calling operation must stop.
    bool savePrompt();
    // The three table texts of the project file at `path`, read and
    // verified; nothing, with the refusal shown, when it holds no project.
    std::optional<projectfile::ProjectTexts> readProjectFile(const QString& path);
    void showReadError(const QString& path);
    // The first cell of the three tables that a project file cannot hold, or
    // the editor cannot hold whole, as a sentence for the user; empty when
    // every cell can be stored.
    QString unstorableCell() const;

    BlockModel& m_model;
    CodeFlowTree& m_codeFlow;
    ProjectReset& m_reset;
    MainSurface& m_surface;
    EndOfRunTimer& m_endOfRunTimer;
    clsCRC& m_projectCrc;
    const Settings& m_settings;
    std::function<void()> m_closeRobotPort;

    QString m_txtFilename;
    bool m_closeAllowed = true;
    QString m_componentClip;
    QString m_attrValuesClip;
    QString m_treeClip;
};

} // namespace ostrel
