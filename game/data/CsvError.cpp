/*
 * Keeps the stored problem and its rendered text in step: every setter rebuilds the string, so a
 * pointer from an earlier what() must not be kept.
 */
#include "game/data/CsvError.h"

#include <utility>

namespace Tallowgate {

// The base copies the message before the move, and m_What is built from the already filled
// m_Problem.
CsvError::CsvError(CsvProblem problem)
    : std::runtime_error(problem.Message), m_Problem(std::move(problem)), m_What(m_Problem.ToString())
{
}

void CsvError::SetColumn(const std::string& name, int position)
{
    m_Problem.Column = name;
    m_Problem.ColumnPosition = position;
    m_What = m_Problem.ToString();
}

void CsvError::SetLine(int line)
{
    m_Problem.Line = line;
    m_What = m_Problem.ToString();
}

void CsvError::SetFile(const std::string& file)
{
    m_Problem.File = file;
    m_What = m_Problem.ToString();
}

}  // namespace Tallowgate
