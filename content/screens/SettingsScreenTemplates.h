#pragma once
// The templates of the options screen ("Prefab/UI/UI_Setting") and of the country picker
// ("Prefab/UI/UI_SelectCountry"), with the flag pictures they show.
namespace content {

void RegisterSettingsScreenTemplates();

}  // namespace content
