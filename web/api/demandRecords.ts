// The platform's demand, participant, message and colleague records in the shapes the demand pages
// show. Times become display texts here, once.

import { textOf } from '../lib/readers';

export const UNTITLED_DEMAND = '未命名需求';

export interface Demand {
  id: string;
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

type Raw = Record<string, unknown>;

const asRecord = (value: unknown): Raw => (value && typeof value === 'object' ? (value as Raw) : {});

/**
 * A point in time as the zh-CN locale writes it on a 24-hour clock. Numbers below 10^12 count
 * seconds, larger ones milliseconds; texts pass unchanged; anything else gives the empty text.
 */
export function formatServerTime(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value !== 'number' || !Number.isFinite(value)) return '';
  const date = new Date(value < 1e12 ? value * 1000 : value);
  if (Number.isNaN(date.getTime())) return '';
  return date.toLocaleString('zh-CN', { hourCycle: 'h23' });
}

export function normalizeDemand(raw: unknown): Demand {
  const r = asRecord(raw);
  const demand: Demand = {
    id: textOf(r.id),
    title: textOf(r.title) || UNTITLED_DEMAND,
    owner_user_id: textOf(r.owner_user_id),
    session_id: typeof r.session_id === 'string' ? r.session_id : null,
    status: textOf(r.status) || 'active',
    created_at: formatServerTime(r.created_at),
    updated_at: formatServerTime(r.updated_at),
  };
  if (r.participant_count !== undefined && r.participant_count !== null) {
    const count = Number(r.participant_count);
    if (Number.isFinite(count)) demand.participant_count = count;
  }
  return demand;
}

export function normalizeParticipant(raw: unknown): DemandParticipant {
  const r = asRecord(raw);
  return {
    user_id: textOf(r.user_id),
    role: textOf(r.role) || 'viewer',
    joined_at: formatServerTime(r.joined_at),
  };
}

export function normalizeDemandMessage(raw: unknown): DemandMessage {
  const r = asRecord(raw);
  return {
    id: textOf(r.id),
    user_id: textOf(r.user_id),
    content: textOf(r.content),
    created_at: formatServerTime(r.created_at),
  };
}

export function normalizeAvailableMember(raw: unknown): AvailableMember {
  const r = asRecord(raw);
  return {
    user_id: textOf(r.user_id),
    display_name: textOf(r.display_name),
    department: textOf(r.department),
    role: textOf(r.role),
    active: typeof r.active === 'number' ? r.active : 0,
  };
}
