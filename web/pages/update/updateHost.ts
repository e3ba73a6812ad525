import { normalizeApiBase } from '../../api/config';

/** The maker's update host, a build setting (VITE_UPDATE_HOST); the same host the shell updates from. */
export const UPDATE_HOST =
  normalizeApiBase(import.meta.env.VITE_UPDATE_HOST) || 'https://update.halvenmoor.cn';

export const MANUAL_DOWNLOAD_URL = `${UPDATE_HOST}/vra-desktop/download`;
