// Where the platform lives. Fixed when the web files are built (VITE_API_BASE); empty means the
// page's own origin.
export const API_MODE = 'live' as const;

export function normalizeApiBase(setting: string | undefined): string {
  return (setting ?? '').trim().replace(/\/+$/, '');
}

export const API_BASE: string = normalizeApiBase(import.meta.env.VITE_API_BASE);

export function isBackendConfigured(): boolean {
  return API_BASE !== '';
}
