/*
 * Keeps the program's user-visible text as a fixed table from resource number to C string, and
 * fills "%s" placeholders in it. LoadString looks a number up in a function-local static map that
 * is built on first use and lives until the program ends, so the pointers it returns stay valid.
 * An unknown number gives an empty string instead of a null pointer. FormatText puts arguments
 * into any template in order, and FormatString joins the two, so callers usually pass a resource
 * number and a list of strings. Only "%s" is recognised as a placeholder; any other '%' sequence
 * is copied as it stands.
 */
#include "resources/strings.h"

#include <map>

namespace {

// Returns the one shared table by reference. Keys are the IDS_ numbers from the header, and
// std::map keeps them sorted, so lookups take logarithmic time and the order of the entries below
// plays no part in finding them. If the initialiser list held the same key twice, the map would
// keep only the first pair, because building from an initializer_list inserts each pair and insert
// never replaces an existing key.
const std::map<unsigned, const char*>& Table() {
    // A function-local static is initialised once, on the first call, and since C++11 that
    // initialisation is thread-safe. Building it here rather than at namespace scope means no
    // other translation unit's static initialisation can run before the table exists. The values
    // are string literals with static storage, so their pointers can be handed out freely. A
    // template expects its arguments in the order of its "%s" markers: IDS_CONFIG_FILE_MISSING
    // takes three (file, key, value), IDS_CONFIG_VALUE_MISSING takes two.
    static const std::map<unsigned, const char*> table = {
        {IDS_CONFIG_FILE_MISSING, "Could not open %s.\n\nPlease check Key: \"HKEY_LOCAL_MACHINE\\%s\"  "
                                  "Value: \"%s\"  in the Registry."},
        {IDS_CONFIG_VALUE_MISSING,
         "Key: \"HKEY_LOCAL_MACHINE\\%s\"  Value: \"%s\"  not found in the Registry."},
        {IDS_UNKNOWN, "Unknown"},
        {IDS_SCAN_TRUETYPE_EXT, "TTF"},
        {IDS_SCAN_TYPE1_EXT, "PFM"},
        {IDS_SCAN_PATTERNS, "*.TTF;*.PFM"},
        {IDS_CONFIG_CAPTION, "Kelvra"},
        {IDS_CAPTION_ERROR, "Error"},
        {IDS_CAPTION_WARNING, "Warning"},
        {IDS_CAPTION_NOTICE, "Notice"},
        {IDS_FOLDER_INVALID, "Current font folder is invalid. Defaulting to Windows folder"},
        {IDS_GROUP_INSTALLED, "Selected Fonts have been installed successfully"},
        {IDS_GROUP_FAILED, "Unable to install some of the fonts."},
        {IDS_SPLASH_ENUMERATING, "Enumerating Installed Fonts"},
        {IDS_GROUP_READ_ONLY, "Group file %s is read only. It will be not be saved!"},
        {IDS_GROUP_RENAME_FAILED, "Group file %s could not be renamed to %s. The group is not saved."},
        {IDS_GROUP_FILE_TAKEN, "Group file %s belongs to another group. The group is not saved."},
        {IDS_GROUP_NO_FOLDER, "Group %s cannot be saved: the program folder is unknown."},
        {IDS_SPLASH_READING_GROUPS, "Reading the Groups"},
        {IDS_SPLASH_READING_SOURCE, "Reading Fonts from Current Folder"},
        {IDS_INVALID_FONT_FILES, "Some fonts have invalid fontfiles."},
        {IDS_TYPE1_ON_NT, "Type 1 fonts cannot be installed under windows NT"},
        {IDS_REPLACE_FILE, "Replace file '%s' with '%s' ? "},
        {IDS_COPYING_FILE, "Copying File"},
        {IDS_COPY_REMOTE, "Copy Remote files to 'Fonts' folder?"},
        {IDS_INSTALLING_PERMANENTLY, "Installing Permanently"},
        {IDS_CONFIRM_UNINSTALL, "Are you sure you want to uninstall the selected font(s)?"},
        {IDS_UNINSTALL_PERMANENTLY, "Uninstall Permanently"},
        {IDS_UNINSTALL_TEMPORARILY, "Uninstall Temporarily"},
        {IDS_ALREADY_PERMANENT, "Some fonts already installed permanently"},
        {IDS_ALREADY_TEMPORARY, "Some fonts are already installed temporarily"},
        {IDS_SKIPPED_PERMANENT,
         "Some fonts are already installed Permanently and therefore could not be installed temporarily"},
        {IDS_DELETE_FAILED, "Some font files were not found and therefore could not be Deleted"},
        // The Font Properties sheet.
        {IDS_PRINT_BUTTON, "&Print"},
        {IDS_CLOSE_BUTTON, "&Close"},
        {IDS_SAMPLE_TEXT, "The quick brown fox jumped over the lazy dog."},
        {IDS_SAMPLE_MISSING, "This font has no characters for part of the sample text."},
        {IDS_SAMPLE_DEFAULT_INSTANCE, "Default"},
        {IDS_HELP_BUTTON, "&Help"},
        {IDS_FONT_FILE_NOT_FOUND, "Could not find font file; some information is unavailable"},
        {IDS_CREATE_BUTTON_FAILED, "Could not Create Button"},
        {IDS_SET_BUTTON_FONT_FAILED, "Could not Set Button Font"},
        // The main window, the list panes and the dialog framework.
        {IDS_ABOUT_MENU, "&About Kelvra TYPESTOW"},
        {IDS_WHATS_THIS, "&What's This?"},
        {IDS_HELP_ITEM, "&Help"},
        {IDS_FONT_PROPERTIES, "Font Properties"},
        {IDS_STYLE_SEPARATOR, ","},
        {IDS_MAIN_CAPTION, "Kelvra TYPESTOW"},
        {IDS_IMAGE_LIST_FAILED, "Could not Create Image List"},
        {IDS_INSERT_ITEM_FAILED, "Could not Insert Item"},
        {IDS_DELETE_SOURCE_QUESTION, "Are you sure you want to delete the selected font file(s)?"},
        {IDS_DELETE_SOURCE_CAPTION, "Deleting a Source Font"},
        {IDS_DELETE_SOURCE_FAILED, "File(s) in use. Cannot delete file(s)."},
        {IDS_PRINT_ALL_TITLE, "Kelvra TYPESTOW: List of all fonts currently installed"},
        {IDS_PRINT_PERM_TITLE, "Kelvra TYPESTOW: List of fonts installed permanently"},
        {IDS_PRINT_TEMP_TITLE, "Kelvra TYPESTOW: List of fonts installed temporarily"},
        {IDS_BROWSE_TITLE, "Open"},
        {IDS_BROWSE_FOLDER_NAME, "Folder Name:"},
        {IDS_BROWSE_FOLDERS, "&Folders:"},
        {IDS_BROWSE_DRIVES, "Dri&ves:"},
        {IDS_CLOSE_ITEM, "&Close"},
        {IDS_HELP_TITLE, "Kelvra TYPESTOW Help"},
        {IDS_HELP_FILE_MISSING, "Cannot find the help file %s."},
        {IDS_HELP_NO_TOPIC, "No help is available for this item."},
        {IDS_HELP_CONTENTS_TAB, "Contents"},
        {IDS_HELP_INDEX_TAB, "Index"},
        {IDS_HELP_FIND_LABEL, "&Type the first few letters of the word you are looking for:"},
        {IDS_HELP_DISPLAY, "&Display"},
        {IDS_USING_HELP_TITLE, "How to Use Help"},
        {IDS_USING_HELP_TEXT,
         "The Contents tab lists the topics of the help file; double-click a topic, or select it and "
         "click Display, to read it.\n\nThe Index tab finds a topic by the first letters of its title.\n\n"
         "In a dialog box, press F1 or right-click a control and choose What's This? to see a short "
         "description of that control."},
        // Splash window, About box and System Info.
        {IDS_PRODUCT_TITLE, "Kelvra TYPESTOW"},
        {IDS_PRODUCT_VERSION, "Version 6.0"},
        {IDS_PRODUCT_BUILD, "Version 6.00.112"},
        {IDS_PRODUCT_NOTICE1, "Copyright \xA9 Kelvra. All rights reserved.\n"},
        {IDS_PRODUCT_NOTICE2, "Fonts installed, grouped and inspected in one window."},
        {IDS_ABOUT_CAPTION, "About %s"},
        {IDS_ABOUT_FREE_SPACE, "Disk Space Free: %ld KB (%c:)"},
        {IDS_ABOUT_SYSINFO_BUTTON, "&System Info..."},
        {IDS_SYSINFO_CAPTION, "System Info"},
        {IDS_SYSINFO_CHOOSE, "C&hoose a category:"},
        {IDS_SYSINFO_SAVE_BUTTON, "&Save..."},
        {IDS_SYSINFO_SAVED, "System info was saved to %s."},
        {IDS_SYSINFO_SAVE_FAILED, "Unable to save system info to %s."},
        {IDS_SYSINFO_CAT_SYSTEM, "System"},
        {IDS_SYSINFO_CAT_DISPLAY, "Display"},
        {IDS_SYSINFO_CAT_PRINTING, "Printing"},
        {IDS_SYSINFO_CAT_PROGRAMS, "Kelvra EXEs & DLLs"},
        {IDS_SYSINFO_CAT_SYSTEM_DLLS, "System DLLs"},
        {IDS_SYSINFO_FILE_NAME, "sysinfo.txt"},
        {IDS_CREDITS_CAPTION, "Credits"},
        {IDS_CREDITS_TEXT, "Kelvra TYPESTOW\n\nDesigned and built by the TYPESTOW team.\n\n"
                           "Thanks to everyone who tried the early versions."},
        {IDS_GROUP_NAME_INVALID, "Group Names can not contain characters \\ / : * ? \" < > | or invalid "
                                 "extended characters.  Please choose a different name."},
        {IDS_GROUP_NAME_EXISTS, "Group name already exists. Please choose a different name."},
        {IDS_GROUP_NAME_TOO_LONG, "Group names can not be longer than 127 characters.  Please choose a "
                                  "shorter name."},
        {IDS_ALREADY_IN_GROUP, "Some fonts are already included in the group"},
        {IDS_REMOVE_GROUP_FONT, "Are you sure you want to remove the selected font from this group?"},
        {IDS_REMOVE_GROUP_FONT_CAPTION, "Deleting a Group Font"},
        {IDS_DELETE_GROUP, "Are you sure you want to delete this group?"},
        {IDS_DELETE_GROUP_CAPTION, "Deleting a Group"},
        {IDS_NEW_GROUP_NAME, "NewGroup"},
        {IDS_GROUP_ICON_FAILED, "An error has occurred while placing the group on Start menu"},
        {IDS_SHORTCUT_TO, "Shortcut to"},
        {IDS_GROUP_FONT_TTF, "%s [TTF]"},
        {IDS_GROUP_FONT_ATM, "%s [ATM]"},
        {IDS_GROUP_FONT_UNKNOWN, "%s [Unknown]"},
        {IDS_PRINT_DOCUMENT, "Kelvra TYPESTOW"},
        {IDS_PRINT_ALL_INSTALLED, "Kelvra TYPESTOW: List of all fonts currently installed"},
        {IDS_PRINT_PERMANENT, "Kelvra TYPESTOW: List of fonts installed permanently"},
        {IDS_PRINT_TEMPORARY, "Kelvra TYPESTOW: List of fonts installed temporarily"},
        {IDS_PRINT_FOLDER, "Kelvra TYPESTOW: List of font files "},
        {IDS_PRINT_GROUPS, "Kelvra TYPESTOW: List of font groups"},
        {IDS_PRINT_IS_PERMANENT, "Permanent"},
        {IDS_PRINT_IS_TEMPORARY, "Temporary"},
        {IDS_PRINT_FONT_HEADER, "%s : %s"},
        {IDS_PRINT_CANNOT_START, "Could not start printing on %s.\n\nCheck that the printer is connected and "
                                 "ready, or that the folder of the PDF file exists and can be written to."},
        {IDS_PRINT_SAVE_PDF_BUTTON, "Save as &PDF..."},
        {IDS_PRINT_SAVE_PDF_CAPTION, "Save as PDF"},
        // Listed after the TrueType files, before the Type 1 ones; all of them are TrueType fonts.
        {IDS_SCAN_SFNT_PATTERNS, "*.OTF;*.TTC;*.OTC;*.WOFF;*.WOFF2"},
        {IDS_UNINSTALL_COLLECTION, "\"%s\" shares its file with other fonts of a collection, which "
                                   "will be uninstalled too:\n\n%s\n\nUninstall all of them?"},
        {IDS_FLAVOUR_TRUETYPE, "TrueType outlines"},
        {IDS_FLAVOUR_POSTSCRIPT, "OpenType PostScript outlines"},
        {IDS_FLAVOUR_COLLECTION, "face %s of %s in a collection"},
        {IDS_FLAVOUR_WOFF, "WOFF web font"},
        {IDS_FLAVOUR_WOFF2, "WOFF2 web font"},
        {IDS_INFO_AXIS, "\t%s\t%s\t%s to %s, default %s"},
        {IDS_INFO_INSTANCE, "\t%s\t%s"},
        {IDS_INFO_AXES_HEADING, "Variation Axes:"},
        {IDS_INFO_INSTANCES_HEADING, "Named Instances:"},
        {IDS_SAME_NAME_INSTALLED, "The font %s is already installed from %s.\n\n%s was not installed."},
        {IDS_FOLDER_OUTSIDE_IMAGE,
         "The folder %s leads outside the system image. Its font files are left alone."},
        // Finding fonts across the panes, previews, the Waterfall page.
        {IDS_FIND_CAPTION, "Find"},
        {IDS_FIND_LABEL, "Fi&nd fonts named:"},
        {IDS_FIND_COUNTS, "Source: %s   Permanent: %s   Temporary: %s   Groups: %s"},
        {IDS_FIND_MENU, "Find...\tCtrl+F"},
        {IDS_PREVIEWS_MENU, "Show Font Previews"},
        {IDS_STATUS_DETAILS_MENU, "Font &Details in Status Line"},
        {IDS_STATUS_TYPE1, "Type 1 outlines"},
        {IDS_STATUS_FILE_IN_FOLDER, "%s in %s"},
        {IDS_STATUS_SAME_NAME, "also provided by %s"},
        {IDS_STATUS_SAME_NAME_MORE, "also provided by %s and %s other files"},
        {IDS_STATUS_NAME_ALONE, "no other file provides this name"},
        {IDS_COVERAGE_PAGE, "Coverage"},
        {IDS_COVERAGE_CHARACTERS, "Characters: %s"},
        {IDS_COVERAGE_ALPHABETS, "Complete alphabets: %s"},
        {IDS_COVERAGE_NONE, "none"},
        {IDS_COVERAGE_SCRIPTS, "Scripts:"},
        {IDS_COVERAGE_BLOCKS, "Unicode blocks:"},
        {IDS_COVERAGE_ROW, "   %s of %s\t%s"},
        {IDS_WINDOWS_CHARACTER_SET, "Windows character set"},
        {IDS_EXPORT_GROUP_MENU, "&Export Group..."},
        {IDS_EXPORT_DONE, "Group %s and its fonts have been exported to %s."},
        {IDS_EXPORT_FAILED, "Group %s could not be exported: %s."},
        {IDS_EXPORT_CAPTION, "Export Group"},
        {IDS_EXPORT_ZIP_FILTER, "Zip file (*.zip)"},
        {IDS_EXPORT_FOLDER_FILTER, "Folder (*)"},
        {IDS_FIND_DUPLICATES_MENU, "Find &Duplicates..."},
        {IDS_DUPLICATE_COLUMNS, "Font;Kind;Type;Version;Size;Date;File"},
        {IDS_ALPHABET_LATIN1, "Latin-1"},
        {IDS_ALPHABET_CENTRAL_EUROPEAN, "Central European"},
        {IDS_ALPHABET_CYRILLIC, "Cyrillic"},
        {IDS_ALPHABET_GREEK, "Greek"},
        {IDS_ALPHABET_VIETNAMESE, "Vietnamese"},
        {IDS_ALPHABET_ARABIC, "Arabic"},
        {IDS_ALPHABET_HEBREW, "Hebrew"},
        {IDS_ALPHABET_CHINESE, "Chinese"},
        {IDS_ALPHABET_JAPANESE, "Japanese"},
        {IDS_ALPHABET_KOREAN, "Korean"},
        {IDS_WINDOW_NOT_OPENED, "Unable to open the window \"%s\": %s"},
    };
    // The reference stays valid for the rest of the program because the map is static.
    return table;
}

} // namespace

// The result points into static storage, so callers may keep it and must not free it. An unknown
// number yields "" rather than nullptr, so the result can go straight into std::string or FromAnsi
// without a null check. The price is that callers cannot tell a missing entry from an empty one by
// the result.
const char* LoadString(unsigned id) {
    // Table() is called twice, but both calls return the same static map, so comparing this
    // iterator with the second call's end() is valid.
    auto it = Table().find(id);
    return it == Table().end() ? "" : it->second;
}

// Replaces each "%s" in the format, left to right, with the next argument. Markers left over once
// the arguments run out are dropped, and arguments left over are ignored. Example: "Copy %s to %s"
// with {"a.ttf"} gives "Copy a.ttf to ". Arguments are inserted verbatim, so a "%s" inside an
// argument is never expanded again. No other escape exists: "%ld" and "%c" come out unchanged, and
// "%%" is not treated as a single percent sign.
std::string FormatText(const std::string& format, std::initializer_list<std::string> args) {
    std::string out;
    // The cursor over the arguments advances only when a marker uses one up.
    auto it = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // The bounds check keeps a lone '%' at the very end from reading past the string; that '%'
        // is then copied like any other character.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (it != args.end()) out += *it++;
            // Together with the loop's own increment, this skips the 's' of the marker, so the
            // marker never reaches the output, even when no argument is left for it.
            ++i;
        } else {
            // Every other character, including a '%' followed by anything but 's', is copied one
            // at a time.
            out += format[i];
        }
    }
    return out;
}

// Formats a table entry by its number. Example: IDS_GROUP_RENAME_FAILED with {"old.grp",
// "new.grp"} gives "Group file old.grp could not be renamed to new.grp. The group is not saved.".
// An unknown number gives "" whatever the arguments, because its template is empty.
std::string FormatString(unsigned id, std::initializer_list<std::string> args) {
    return FormatText(LoadString(id), args);
}
