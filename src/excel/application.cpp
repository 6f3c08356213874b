/*
 * Keeps the open workbooks in a vector of owning pointers inside the application, beside a plain
 * pointer to the active one; the collection is a light handle that works on that vector. A session
 * creates its application on first use and hands it the stored file factory and replace guard, and
 * a later change of either also goes to the application it holds.
 */
#include "excel/application.h"

#include "excel/error.h"

#include <algorithm>

namespace vantrel::excel {

Workbook& WorkbookCollection::Add() {
    auto& books = m_application->OpenWorkbooks();
    books.push_back(std::make_unique<Workbook>(*m_application));
    // The plain pointer outlives growth of the vector: the workbook itself stays put on the heap.
    m_application->SetActiveWorkbook(books.back().get());
    return *books.back();
}

int WorkbookCollection::Count() const {
    return static_cast<int>(m_application->OpenWorkbooks().size());
}

Workbook& WorkbookCollection::Item(int index) const {
    auto& books = m_application->OpenWorkbooks();
    if (index < 1 || index > static_cast<int>(books.size()))
        throw ExcelError("there is no workbook " + std::to_string(index));
    return *books[static_cast<std::size_t>(index - 1)];
}

Application::Application(int majorVersion) : m_version(majorVersion) {}

Application::~Application() = default;

std::string Application::Version() const {
    return std::to_string(m_version) + ".0";
}

Workbook& Application::ActiveWorkbook() const {
    if (!m_active)
        throw ExcelError("there is no open workbook");
    return *m_active;
}

void Application::Quit() {
    // Reset before the clear, which destroys the workbook it points to.
    m_active = nullptr;
    m_workbooks.clear();
    m_visible = false;
    m_quit = true;
}

excel::Application& ExcelSession::Application() {
    // Replacing an application that has quit destroys it, so references to the old one end here.
    if (!m_application || m_application->HasQuit())
        m_application = NewApplication();
    return *m_application;
}

std::unique_ptr<excel::Application> ExcelSession::NewApplication() const {
    auto app = std::make_unique<excel::Application>(m_version);
    if (m_fileFactory)
        app->SetOutputFileFactory(m_fileFactory);
    app->SetReplaceGuard(m_replaceGuard);
    return app;
}

void ExcelSession::SetOutputFileFactory(OutputFileFactory factory) {
    m_fileFactory = std::move(factory);
    if (m_application)
        m_application->SetOutputFileFactory(m_fileFactory);
}

void ExcelSession::SetReplaceGuard(ReplaceGuard guard) {
    m_replaceGuard = std::move(guard);
    if (m_application)
        m_application->SetReplaceGuard(m_replaceGuard);
}

} // namespace vantrel::excel
