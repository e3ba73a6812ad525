/** The version the user sees; equals the desktop shell's package version. */
export const APP_VERSION = '0.2.15';

/** What the page reports as its version when it cannot ask the shell. */
export const WEB_VERSION = `${APP_VERSION}-web`;
