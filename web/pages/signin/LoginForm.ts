// The rules of the sign-in and registration form: field cleaning and what must be filled in.
import type { Enterprise } from '../../state/types';

export const DEPARTMENTS = [
  '研发部',
  '市场部',
  '运营部',
  '财务部',
  '人力资源部',
  '生产部',
  '管理层',
  '其他',
] as const;

export type LoginTab = 'login' | 'register';

export const PHONE_ERROR = '请输入正确的 11 位手机号';
const PHONE_PATTERN = /^1\d{10}$/;

/** Keeps only the digits, at most `max` of them. */
export function digitsOnly(text: string, max: number): string {
  return text.replace(/\D/g, '').slice(0, max);
}

/** Why a code may not be requested yet, or the empty text. */
export function codeRequestProblem(phone: string): string {
  return PHONE_PATTERN.test(phone) ? '' : PHONE_ERROR;
}

export interface SubmitFields {
  tab: LoginTab;
  phone: string;
  codeRequested: boolean;
  enterprise: Enterprise | null;
  inviteCode: string;
}

/** Why the form may not be sent yet, or the empty text. The code itself is for the platform to judge. */
export function submitProblem({ tab, phone, codeRequested, enterprise, inviteCode }: SubmitFields): string {
  if (!PHONE_PATTERN.test(phone)) return PHONE_ERROR;
  if (!codeRequested) return '请先获取验证码';
  if (tab === 'register') {
    if (!enterprise) return '请选择您所属的企业';
    if (!inviteCode.trim()) return '请填写企业邀请码（向本企业管理员索取）';
  }
  return '';
}
