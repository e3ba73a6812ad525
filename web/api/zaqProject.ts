// The ZAQ execution role of the central brain: previewing and submitting an implementation goal,
// then the project's files, checks, report and audit trail, and proposing what it taught as an
// experience. Every operation answers its fallback record instead of raising. Answers, also 2xx
// ones that report `ok` false with their own reason, are read field by field: `ok` by the rule of ok
// only when true, lists keep only their readable items, and texts that are only shown are cut for
// display (paths and ids stay whole for the requests that use them).
import { enc, jsonBody, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi } from './request';
import { cutText } from '../lib/cutText';
import {
  countOf,
  timeText,
  flagOf,
  isPlainObject,
  numericOf,
  recordOf,
  recordsOf,
  shownTextOf,
  textOf,
  textsOf,
} from '../lib/readers';
import { idOf } from '../lib/platformId';

export interface PlannedFile {
  path: string;
  action: string;
  reason: string;
}

export interface TokenBudget {
  /** Absent when the platform sent no number for it. */
  estimated_tokens?: number;
  max_tokens?: number;
  note: string;
}

export interface GoalPreview {
  ok: boolean;
  reason: string;
  engine: string;
  classification: { low_confidence: boolean; matched: string; why: string } | null;
  steps: string[];
  acceptance: string[];
  files: PlannedFile[];
  token_budget: TokenBudget | null;
  honesty: string;
  /** False only when the platform says exactly false: the engine cannot take submissions yet. */
  submittable: boolean;
}

export interface GoalSubmission {
  ok: boolean;
  /** The execution project's id; empty when the answer names none. */
  pid: string;
  reason: string;
}

export interface ProjectFiles {
  ok: boolean;
  pid: string;
  files: string[];
  reason: string;
}

export interface ProjectFileContent {
  /** True only for a successful answer that holds the file's text. */
  ok: boolean;
  content: string;
  reason: string;
}

export interface UiQualityCheck {
  criterion: string;
  /** true, false, or null while the check cannot be decided. */
  ok: boolean | null;
  evidence: string;
}

export interface UiQualityReport {
  ok: boolean;
  /** true, false, or null when the platform did not say. */
  applicable: boolean | null;
  pass: boolean;
  determinate: number;
  failed: number;
  checks: UiQualityCheck[];
  honesty: string;
  reason: string;
}

export interface ProjectReport {
  ok: boolean;
  pid: string;
  /** null while no verdict exists. */
  pass: boolean | null;
  checks: { criterion: string; ok: boolean }[];
  honesty: string;
  reason: string;
}

export interface BrainAuditEntry {
  /** The time in the web view's local date-time form, or the platform's text when it is no time. */
  created_at: string;
  action: string;
  resource: string;
  detail: string;
}

export interface BrainAudit {
  ok: boolean;
  entries: BrainAuditEntry[];
  reason: string;
}

export interface ProposalAnswer {
  ok: boolean;
  reason: string;
}

type Body = Record<string, unknown>;

/** A text that is only shown, cut for display. */
const shownTexts = (value: unknown): string[] => textsOf(value).map((text) => cutText(text));
/** true and false as they are; any other value is undecided. */
const verdictOf = (value: unknown): boolean | null => (typeof value === 'boolean' ? value : null);

function readPreview(body: Body): GoalPreview {
  const classification = body.classification;
  const budget = body.token_budget;
  return {
    ok: okOnlyWhenTrue(body),
    reason: shownTextOf(body.reason),
    engine: textOf(body.engine),
    classification: isPlainObject(classification)
      ? {
          low_confidence: flagOf(classification.low_confidence),
          matched: shownTextOf(classification.matched),
          why: shownTextOf(classification.why),
        }
      : null,
    steps: shownTexts(body.steps),
    acceptance: shownTexts(body.acceptance),
    files: recordsOf(body.files).map((file) => ({
      path: textOf(file.path),
      action: textOf(file.action),
      reason: shownTextOf(file.reason),
    })),
    token_budget: isPlainObject(budget)
      ? {
          estimated_tokens: numericOf(budget.estimated_tokens),
          max_tokens: numericOf(budget.max_tokens),
          note: shownTextOf(budget.note),
        }
      : null,
    honesty: shownTextOf(body.honesty),
    submittable: body.submittable !== false,
  };
}

const readSubmission = (body: Body): GoalSubmission => ({
  ok: okOnlyWhenTrue(body),
  pid: idOf(body.pid),
  reason: shownTextOf(body.reason),
});

const readFiles = (body: Body): ProjectFiles => ({
  ok: okOnlyWhenTrue(body),
  pid: idOf(body.pid),
  files: textsOf(body.files),
  reason: shownTextOf(body.reason),
});

/** A successful answer without the file's text cannot be shown: it counts as a failed read. */
const readFileContent = (body: Body): ProjectFileContent => ({
  ok: okOnlyWhenTrue(body) && typeof body.content === 'string',
  content: textOf(body.content),
  reason: shownTextOf(body.reason),
});

const readUiQuality = (body: Body): UiQualityReport => ({
  ok: okOnlyWhenTrue(body),
  applicable: verdictOf(body.applicable),
  pass: flagOf(body.pass),
  determinate: countOf(body.determinate),
  failed: countOf(body.failed),
  checks: recordsOf(body.checks).map((check) => ({
    criterion: shownTextOf(check.criterion),
    ok: verdictOf(check.ok),
    evidence: shownTextOf(check.evidence),
  })),
  honesty: shownTextOf(body.honesty),
  reason: shownTextOf(body.reason),
});

const readReport = (body: Body): ProjectReport => ({
  ok: okOnlyWhenTrue(body),
  pid: idOf(body.pid),
  pass: verdictOf(body.pass),
  checks: recordsOf(body.checks).map((check) => ({
    criterion: shownTextOf(check.criterion),
    ok: flagOf(check.ok),
  })),
  honesty: shownTextOf(body.honesty),
  reason: shownTextOf(body.reason),
});

/** A time as the web view writes local dates and times; a text that is no time stays as it is. */
const auditTime = (value: unknown): string => cutText(timeText(value, (date) => date.toLocaleString()));

const readAudit = (body: Body): BrainAudit => ({
  ok: okOnlyWhenTrue(body),
  entries: recordsOf(body.entries).map((entry) => ({
    created_at: auditTime(entry.created_at),
    action: shownTextOf(entry.action),
    resource: shownTextOf(entry.resource),
    detail: shownTextOf(entry.detail),
  })),
  reason: shownTextOf(body.reason),
});

const readProposal = (body: Body): ProposalAnswer => ({
  ok: okOnlyWhenTrue(body),
  reason: shownTextOf(body.reason),
});

const ZAQ = '/api/v1/vra/brain/zaq';
const projectPath = (pid: string) => `${ZAQ}/projects/${enc(pid)}`;

/** The answer read; on any failure the fallback body read the same way. */
const request = <T>(
  path: string,
  init: { method?: string; body?: string; signal?: AbortSignal },
  read: (body: Body) => T,
  fallback: Body,
) =>
  withFallback(
    async () => read(recordOf(await fetchApi(path, init))),
    () => read(fallback),
  );
const get = <T>(path: string, read: (body: Body) => T, fallback: Body, signal?: AbortSignal) =>
  request(path, { signal }, read, fallback);
const post = <T>(path: string, body: unknown, read: (body: Body) => T, fallback: Body) =>
  request(path, { method: 'POST', body: jsonBody(body) }, read, fallback);

const goalBody = (sessionId: string, goal: string, maxTasks: number, engineHint: string) => ({
  session_id: sessionId,
  goal,
  max_tasks: maxTasks,
  engine_hint: engineHint,
});

/** A dry run: the blueprint the platform would build for the goal. */
export const previewBrainGoal = (sessionId: string, goal: string, maxTasks = 4, engineHint = '') =>
  post(`${ZAQ}/goals/preview`, goalBody(sessionId, goal, maxTasks, engineHint), readPreview, {
    reason: '预览失败：请检查后端连接',
  });

export const submitBrainGoal = (sessionId: string, goal: string, maxTasks = 4, engineHint = '') =>
  post(`${ZAQ}/goals`, goalBody(sessionId, goal, maxTasks, engineHint), readSubmission, {
    reason: '提交失败：请检查会话与后端连接',
  });

export const listProjectFiles = (pid: string, signal?: AbortSignal) =>
  get(`${projectPath(pid)}/files`, readFiles, { pid, reason: '产物清单暂不可用' }, signal);

export const getProjectFile = (pid: string, path: string, signal?: AbortSignal) =>
  get(`${projectPath(pid)}/file?path=${enc(path)}`, readFileContent, { reason: '读取失败' }, signal);

export const getProjectUiQuality = (pid: string, signal?: AbortSignal) =>
  get(`${projectPath(pid)}/ui-quality`, readUiQuality, { reason: 'UI 质量验收暂不可用' }, signal);

export const getProjectReport = (pid: string, signal?: AbortSignal) =>
  get(`${projectPath(pid)}/report`, readReport, { pid, reason: '报告暂不可用' }, signal);

export const getBrainAudit = (limit = 50, signal?: AbortSignal) =>
  get(`${ZAQ}/audit?limit=${enc(limit)}`, readAudit, { reason: '审计暂不可用' }, signal);

export const proposeBrainExperience = (pid: string, situation: string, action: string) =>
  post(`${ZAQ}/experiences/propose`, { pid, situation, action }, readProposal, { reason: '候选生成失败' });
