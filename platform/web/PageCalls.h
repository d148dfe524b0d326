#pragma once
// What the game asks of the page (platform/web/page-library.js). Texts come back as UTF-8 from
// malloc, null for none: take them with takePageText.
extern "C" {
// The page's storage.
int spinville_storage_count();
char* spinville_storage_key(int index);
char* spinville_storage_get(const char* key);
int spinville_storage_set(const char* key, const char* value);  // 0: full or unavailable
void spinville_storage_remove(const char* key);

// The saved game's database (page-save.js), read before main.
int spinville_save_opened_refused();
int spinville_save_opened_count();
char* spinville_save_opened_key(int index);
char* spinville_save_opened_text(int index);
void spinville_save_ready();                                 // the store has taken the records
void spinville_save_put(const char* key, const char* text);  // a null text erases the key
void spinville_save_send(int whole, int pause);  // calls spinville_save_ended once it ends

// The page.
void spinville_page_ask_kept();    // calls spinville_on_kept
char* spinville_page_languages();  // navigator.languages, one a line
int spinville_page_has_parameter(const char* name);
int spinville_page_number_parameter(const char* name);  // -1 when absent or no number
int spinville_page_width();                             // CSS pixels
int spinville_page_height();
int spinville_page_hidden();
double spinville_page_memory_megabytes();
void spinville_page_watch_insets();      // calls spinville_on_insets
void spinville_page_watch_life_cycle();  // calls spinville_on_hidden
void spinville_page_offer_download(const char* path, const char* name);
void spinville_page_first_frame();
void spinville_page_install_test_api();  // calls spinville_test_get, spinville_test_screen_point
}
