import type { Enterprise } from '../api/auth';
import type { Workflow } from './workflow';

export type { Enterprise };

export type Role = 'member' | 'tenant_admin' | 'platform_admin';

export interface User {
  phone: string;
  /** None for a user the platform keeps without an enterprise. */
  enterprise: Enterprise | null;
  department: string;
  name: string;
  role: Role | string;
}

export interface ChatMessage {
  id: string;
  role: 'ai' | 'user';
  text: string;
  time: string;
}

export interface AppState {
  user: User | null;
  wf: Workflow;
  chat: ChatMessage[];
  [extra: string]: unknown;
}
