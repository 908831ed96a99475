; The installer's and the uninstaller's own texts, in English. Modern UI's language files give its
; pages' texts; these are ours, and the catalogues in po/ translate them: po/extract.sh puts each
; into the template with the comment above it from "TRANSLATORS:" on, and the build writes every
; language's LangStrings from its catalogue (scripts/windows/installer-texts.py).
; One text a line: LangString NAME ${LANG_ENGLISH} "TEXT", where $\" is a quotation mark and $\n
; a line break. A variable in a text ($INSTDIR) is filled in where the text is shown.

; TRANSLATORS: The check box on the installer's last page.
LangString START_BRINDLEWOOD ${LANG_ENGLISH} "Start Brindlewood"

; TRANSLATORS: The title of the installer's page that asks who will use Brindlewood.
LangString INSTALL_MODE_TITLE ${LANG_ENGLISH} "Who uses Brindlewood"
; TRANSLATORS: The subtitle of the installer's page that asks who will use Brindlewood.
LangString INSTALL_MODE_SUBTITLE ${LANG_ENGLISH} "Install it for yourself, or for everyone on this computer."
; TRANSLATORS: The first of the two choices on the installer's page that asks who will use
; Brindlewood.
LangString INSTALL_MODE_ONLY_ME ${LANG_ENGLISH} "Only for me (no administrator needed)"
; TRANSLATORS: The second of the two choices on the installer's page that asks who will use
; Brindlewood.
LangString INSTALL_MODE_EVERYONE ${LANG_ENGLISH} "For everyone on this computer (needs an administrator)"

; TRANSLATORS: A message box of the installer. $InstalledCopy is the folder Brindlewood is
; installed in: keep it as it is. "Settings, Apps" is where Windows lists the installed programs:
; use the names your language's Windows gives them.
LangString INSTALLED_FOR_YOU_ALONE ${LANG_ENGLISH} "Brindlewood is installed for you alone, in $InstalledCopy. Uninstall that copy first (Settings, Apps), then install Brindlewood for everyone."
; TRANSLATORS: A message box of the installer. $InstalledCopy is the folder Brindlewood is
; installed in: keep it as it is.
LangString INSTALLED_ELSEWHERE ${LANG_ENGLISH} "Brindlewood is already installed in $InstalledCopy. Uninstall it first to install it in another folder."

; TRANSLATORS: A message box of the installer, started by a user who is not an administrator (or
; run without its pages). $InstalledCopy is the folder Brindlewood is installed in: keep it as it
; is. "as one": as an administrator.
LangString UPDATE_NEEDS_ADMINISTRATOR ${LANG_ENGLISH} "Brindlewood is installed for everyone on this computer, in $InstalledCopy, and only an administrator may update it. Start the installer as one."
; TRANSLATORS: A message box of the installer with the buttons OK and Cancel. $InstalledCopy is
; the folder Brindlewood is installed in: keep it as it is. "OK" is the button, named as your
; language's Windows names it.
LangString UPDATE_ASKS_FOR_ADMINISTRATOR ${LANG_ENGLISH} "Brindlewood is installed for everyone on this computer, in $InstalledCopy, and only an administrator may update it. Click OK, and Windows asks for one."
; TRANSLATORS: A message box of the installer, started by a user who is not an administrator (or
; run without its pages). "as one": as an administrator.
LangString INSTALL_NEEDS_ADMINISTRATOR ${LANG_ENGLISH} "Installing Brindlewood for everyone on this computer needs an administrator. Start the installer as one."
; TRANSLATORS: A message box of the installer with the buttons OK and Cancel. "OK" is the button,
; named as your language's Windows names it.
LangString INSTALL_ASKS_FOR_ADMINISTRATOR ${LANG_ENGLISH} "Installing Brindlewood for everyone on this computer needs an administrator. Click OK, and Windows asks for one."

; TRANSLATORS: A message box of the installer: the user declined Windows' request for an
; administrator's rights.
LangString INSTALLER_NOT_ELEVATED ${LANG_ENGLISH} "Windows did not give the installer an administrator's rights, so nothing was installed."
; TRANSLATORS: A message box of the installer. $0 is the number of Windows' error: keep it as it is.
LangString INSTALLER_ELEVATION_FAILED ${LANG_ENGLISH} "The installer could not start with an administrator's rights (error $0), so nothing was installed."

; TRANSLATORS: A message box of the uninstaller, run without its pages. $INSTDIR is the folder
; Brindlewood is installed in: keep it as it is. "as one": as an administrator.
LangString UNINSTALL_NEEDS_ADMINISTRATOR ${LANG_ENGLISH} "Removing Brindlewood from $INSTDIR needs an administrator: start the uninstaller as one."
; TRANSLATORS: A message box of the uninstaller: the user declined Windows' request for an
; administrator's rights.
LangString UNINSTALLER_NOT_ELEVATED ${LANG_ENGLISH} "Windows did not give the uninstaller an administrator's rights, so Brindlewood was not removed."
; TRANSLATORS: A message box of the uninstaller. $0 is the number of Windows' error: keep it as it
; is.
LangString UNINSTALLER_ELEVATION_FAILED ${LANG_ENGLISH} "The uninstaller could not start with an administrator's rights (error $0), so Brindlewood was not removed."
; TRANSLATORS: A message box of the uninstaller. $INSTDIR is the folder Brindlewood is installed
; in: keep it as it is.
LangString NOT_REMOVED ${LANG_ENGLISH} "Brindlewood could not be removed from $INSTDIR. Nothing was changed."

; TRANSLATORS: A message box of the installer and the uninstaller with the buttons Retry and
; Cancel. "Retry" is the button, named as your language's Windows names it.
LangString BRINDLEWOOD_IS_RUNNING ${LANG_ENGLISH} "Brindlewood is running. Close it, then click Retry."
; TRANSLATORS: A message box of the installer and the uninstaller. $INSTDIR is the folder
; Brindlewood is installed in: keep it as it is.
LangString FOLDER_NOT_WRITABLE ${LANG_ENGLISH} "Windows does not let this user change $INSTDIR. Nothing was changed."
