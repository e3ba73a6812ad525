const DESKTOP_PREFIX = 'desktop-';

/** "desktop-0.3.1" reads "桌面端 v0.3.1"; any other version reads "v" + the version. */
export function formatChangelogVersion(version: string): string {
  return version.startsWith(DESKTOP_PREFIX)
    ? `桌面端 v${version.slice(DESKTOP_PREFIX.length)}`
    : `v${version}`;
}
