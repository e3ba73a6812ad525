// Pure rules of the platform administrator console.
import type { ManagedEnterprise, ManagedUser } from '../../api/platformAdmin';
import { FIGURE_UNAVAILABLE } from '../../kit/LoadFailedLine';
import { yuanText } from '../../lib/figureText';

/** The id the platform expects: trimmed, with "ent_" put in front unless it begins so already. */
export function enterpriseIdFor(typed: string): string {
  const id = typed.trim();
  return id.startsWith('ent_') ? id : `ent_${id}`;
}

export const isEnterpriseEnabled = (enterprise: Pick<ManagedEnterprise, 'active'>) =>
  Boolean(enterprise.active);

/** Disabled when the flag is 0 or false; absent counts as active. */
export const isManagedUserActive = (user: Pick<ManagedUser, 'active'>) =>
  user.active !== 0 && user.active !== false;

/** A tenant's share of all tokens in whole per cent; 0 without a total. */
export function tenantShare(tokens: number | undefined, total: number | undefined): number | undefined {
  if (!total) return 0;
  return tokens === undefined ? undefined : Math.round((tokens / total) * 100);
}

/** "¥" with four decimals; a dash when the platform sent no number (rather than failing the page). */
export const costText = (cost: number | undefined): string =>
  cost === undefined ? FIGURE_UNAVAILABLE : yuanText(cost);
