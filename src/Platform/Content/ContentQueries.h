#pragma once

#include <string>

/// The GraphQL documents of the catalogue.
namespace ViviruZI::Platform::Queries {

extern const char* const Clients;
extern const char* const Courses;
extern const char* const ScenarioLocalizedById;
extern const char* const ScenariosCheck;
extern const char* const ScenariosCoursesCheck;

// A server rejects a whole document for one field that it does not know, so the role-play fields are optional.
std::string Scenarios(bool roleplayAware);
std::string ScenarioById(bool roleplayAware);

} // namespace ViviruZI::Platform::Queries
