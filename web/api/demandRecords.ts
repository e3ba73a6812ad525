// The platform's demand, participant, message and colleague records in the shapes the demand pages
// show. Times become display texts here, once; texts that are only shown are cut for display here
// too, while ids, statuses and roles stay whole for the requests and rules that use them.

import { cutText } from '../lib/cutText';
import { idOf, optionalIdOf } from '../lib/platformId';
import { countOf, epochDateOf, numericOf, recordOf, shownTextOf, textOf } from '../lib/readers';
import { zhDateTimeText } from '../lib/zhTime';

export const UNTITLED_DEMAND = '未命名需求';

export interface Demand {
  id: string;
  /**
   * The platform's title, whole, and empty when it gave none: it is edited and handed on, not only
   * shown. Drawn through `demandTitleText`, which each place that draws it cuts.
   */
  title: string;
  owner_user_id: string;
  session_id: string | null;
  status: string;
  created_at: string;
  updated_at: string;
  participant_count?: number;
}

export interface DemandParticipant {
  user_id: string;
  role: string;
  joined_at: string;
}

export interface DemandMessage {
  id: string;
  user_id: string;
  content: string;
  created_at: string;
}

export interface AvailableMember {
  user_id: string;
  display_name: string;
  department: string;
  role: string;
  active: number;
}

/**
 * A point in time as the zh-CN locale writes it on a 24-hour clock. Numbers below 10^12 count
 * seconds, larger ones milliseconds; texts pass unchanged; anything else gives the empty text.
 */
export function formatServerTime(value: unknown): string {
  if (typeof value === 'string') return cutText(value);
  const date = epochDateOf(value);
  return date ? zhDateTimeText(date) : '';
}

/**
 * The title as it is shown: "未命名需求" for a demand without one. Only drawn, never written into a
 * field or sent: the platform's record keeps its title empty.
 */
export const demandTitleText = (demand: Pick<Demand, 'title'>): string => demand.title || UNTITLED_DEMAND;

export function normalizeDemand(raw: unknown): Demand {
  const r = recordOf(raw);
  const demand: Demand = {
    id: idOf(r.id),
    title: textOf(r.title),
    owner_user_id: idOf(r.owner_user_id),
    session_id: optionalIdOf(r.session_id),
    status: textOf(r.status) || 'active',
    created_at: formatServerTime(r.created_at),
    updated_at: formatServerTime(r.updated_at),
  };
  const count = numericOf(r.participant_count);
  if (count !== undefined) demand.participant_count = count;
  return demand;
}

export function normalizeParticipant(raw: unknown): DemandParticipant {
  const r = recordOf(raw);
  return {
    user_id: idOf(r.user_id),
    role: textOf(r.role) || 'viewer',
    joined_at: formatServerTime(r.joined_at),
  };
}

export function normalizeDemandMessage(raw: unknown): DemandMessage {
  const r = recordOf(raw);
  return {
    id: idOf(r.id),
    user_id: idOf(r.user_id),
    content: shownTextOf(r.content),
    created_at: formatServerTime(r.created_at),
  };
}

export function normalizeAvailableMember(raw: unknown): AvailableMember {
  const r = recordOf(raw);
  return {
    user_id: idOf(r.user_id),
    display_name: shownTextOf(r.display_name),
    department: shownTextOf(r.department),
    role: textOf(r.role),
    active: countOf(r.active),
  };
}
